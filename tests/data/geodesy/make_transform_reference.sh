#!/bin/sh
# Regenerates transform_reference.txt with PROJ's cs2cs (Debian proj-bin).
#   sh tests/data/geodesy/make_transform_reference.sh > tests/data/geodesy/transform_reference.txt
# For each source point: the target grid from cs2cs -d 6 SOURCE TARGET, latitude and longitude
# from cs2cs -d 12 SOURCE GEOG. Polish systems by EPSG code (GEOG EPSG:9702, ETRF2000-PL);
# UTM on GRS80 as the program computes it (+proj=utm +zone=34 +ellps=GRS80, easting first).
set -eu
echo "# Expected output of trelvio-cli transform, from $(cs2cs 2>&1 | head -n 1 | sed 's/^Rel\. /PROJ /')."
echo "# Produced by make_transform_reference.sh in this folder."
echo "# Columns: from to x y | x' y' latitude longitude (system names without blanks)"
utm34="+proj=utm +zone=34 +ellps=GRS80"
cs92="+proj=tmerc +lat_0=0 +lon_0=19 +k=0.9993 +x_0=500000 +y_0=-5300000 +ellps=GRS80"
row() {  # from to fromCode toCode x y
    out=$(echo "$5 $6" | cs2cs -d 6 "EPSG:$3" "EPSG:$4" | awk '{print $1, $2}')
    geo=$(echo "$5 $6" | cs2cs -d 12 "EPSG:$3" EPSG:9702 | awk '{print $1, $2}')
    echo "$1 $2 $5 $6 $out $geo"
}
for p in "250000 700000" "500000 650000" "700000 750000" "400000 820000" "150000 600000"; do
    row 1992 2000/7 2180 2178 $p
done
for p in "5650000 7450000" "5900000 7560000" "6000000 7400000"; do
    row 2000/7 1992 2178 2180 $p
done
for p in "5800000 6500000" "5500000 6400000"; do
    row 2000/6 2000/5 2177 2176 $p
done
for p in "5800000 500000" "5500000 350000" "6000000 650000"; do
    set -- $p
    out=$(echo "$2 $1" | cs2cs -d 6 $utm34 +to $cs92 | awk '{print $2, $1}')
    geo=$(echo "$2 $1" | cs2cs -d 12 $utm34 +to +proj=longlat +ellps=GRS80 | awk '{print $2, $1}')
    echo "UTM34N 1992 $1 $2 $out $geo"
done
