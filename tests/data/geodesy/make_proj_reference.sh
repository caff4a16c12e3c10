#!/bin/sh
# Regenerates proj_reference.txt with PROJ's cs2cs (Debian proj-bin).
#   sh tests/data/geodesy/make_proj_reference.sh > tests/data/geodesy/proj_reference.txt
# Grid: latitude 49.0..55.0 and longitude 14.0..24.5 in steps of 0.5 degree; each system takes
# the grid points of its own band. Forward: cs2cs -d 6 GEOG PROJECTED on the exact grid point;
# inverse: cs2cs -d 12 PROJECTED GEOG on the forward result as written.
# Polish systems: GEOG is EPSG:9702 (ETRF2000-PL), PROJECTED the EPSG code itself, so no datum
# step is involved. UTM: the program computes UTM on the GRS80 ellipsoid (WGS 84 counts as
# ETRF2000), so the reference is EPSG:3263x's definition on GRS80:
#   +proj=longlat +ellps=GRS80  ->  +proj=utm +zone=ZONE +ellps=GRS80
# (on the WGS 84 ellipsoid of EPSG:3263x itself the northings differ by up to 0.13 mm).
set -eu
echo "# Reference values of the transverse Mercator projection, from $(cs2cs 2>&1 | head -n 1 | sed 's/^Rel\. /PROJ /')."
echo "# Produced by make_proj_reference.sh in this folder (cs2cs, see there)."
echo "# Columns: direction EPSG latitude longitude northing easting"
echo "#   fwd: latitude and longitude are the input, northing and easting cs2cs -d 6 output"
echo "#   inv: northing and easting are the input, latitude and longitude cs2cs -d 12 output"
polish() {  # epsg lonmin lonmax; axis order latitude longitude / northing easting
    for lat in $(seq 49.0 0.5 55.0); do
        for lon in $(seq "$2" 0.5 "$3"); do
            set -- "$1" "$2" "$3" $(echo "$lat $lon" | cs2cs -d 6 EPSG:9702 "EPSG:$1")
            echo "fwd $1 $lat $lon $4 $5"
            echo "inv $1 $(echo "$4 $5" | cs2cs -d 12 "EPSG:$1" EPSG:9702 | awk '{print $1, $2}') $4 $5"
        done
    done
}
utm() {  # zone lonmin lonmax; axis order longitude latitude / easting northing
    geog="+proj=longlat +ellps=GRS80"
    proj="+proj=utm +zone=$1 +ellps=GRS80"
    for lat in $(seq 49.0 0.5 55.0); do
        for lon in $(seq "$2" 0.5 "$3"); do
            set -- "$1" "$2" "$3" $(echo "$lon $lat" | cs2cs -d 6 $geog +to $proj)
            echo "fwd 326$1 $lat $lon $5 $4"
            echo "inv 326$1 $(echo "$4 $5" | cs2cs -d 12 $proj +to $geog | awk '{print $2, $1}') $5 $4"
        done
    done
}
polish 2180 14.0 24.5
polish 2176 13.0 17.0
polish 2177 16.0 20.0
polish 2178 19.0 23.0
polish 2179 22.0 24.5
utm 33 14.0 18.0
utm 34 18.0 24.0
utm 35 23.0 24.5
