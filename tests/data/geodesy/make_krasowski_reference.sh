#!/bin/sh
# Regenerates krasowski_reference.txt with PROJ's cs2cs and cct (Debian proj-bin).
#   sh tests/data/geodesy/make_krasowski_reference.sh > tests/data/geodesy/krasowski_reference.txt
# The projections on the Krasowski ellipsoid, no datum step. Points: the centre of each system's
# area and offsets of -1.5..1.5 degrees of latitude and -2..2 degrees of longitude from it, in
# steps of 0.75 and 1. Forward: GEOG -> PROJECTED on the exact point (-d 6); inverse: PROJECTED
# -> GEOG on the forward result as written (-d 12).
#  - 1942 zones: EPSG:3329..3334 from EPSG:4179 (Pulkovo 1942(58)), the program's definitions
#    exactly.
#  - "1965/5": EPSG:2175 written out with the program's published central meridian 18.95833333
#    (EPSG's 18 57 30 exactly lies 3.3e-9 degree, 0.24 mm of easting, away).
#  - "1965/1".."1965/4", "GUGiK-80", rows "fwd"/"inv": the program's own definition, replayed step
#    by step in a PROJ pipeline: transverse Mercator on Krasowski (k = 1), read as the transverse
#    Mercator image of the sphere of radius R (inverse tmerc on that sphere), stereographic
#    projection of that sphere centred at spherical latitude X0/R with the zone's scale and false
#    origin (R, X0 as the program stores them).
#  - the same systems, rows "epsg": EPSG's double stereographic (sterea, Gauss conformal sphere),
#    EPSG:3120, 2172, 2173, 2174 and 3328 with the program's GUGiK-80 scale 0.9997142857 (EPSG
#    rounds it to 0.999714, 0.09 m at 300 km). The two definitions differ by design: by up to
#    5 mm over these points.
set -eu
echo "# Reference values of the projections on the Krasowski ellipsoid, from $(cs2cs 2>&1 | head -n 1 | sed 's/^Rel\. /PROJ /')."
echo "# Produced by make_krasowski_reference.sh in this folder (cs2cs and cct, see there)."
echo "# Measured worst case of the program against these rows: fwd 5.1e-6 m, inv 5.0e-6 m (1942 and"
echo "# \"1965/5\") and 3.5 mm (stereographic: the published truncated inverse series), epsg 5.0 mm."
echo "# Columns: kind system latitude longitude northing easting"
echo "#   fwd, epsg: latitude and longitude are the input, northing and easting -d 6 output"
echo "#   inv: northing and easting are the input, latitude and longitude -d 12 output"
points() {  # lat0 lon0 -> "lat lon" lines
    for dlat in -1.5 -0.75 0 0.75 1.5; do
        for dlon in -2 -1 0 1 2; do
            echo "$1 $2 $dlat $dlon" | awk '{printf "%.10f %.10f\n", $1 + $3, $2 + $4}'
        done
    done
}
geog="+proj=longlat +ellps=krass"
# kind name lat0 lon0 PROJ-string: forward and inverse rows, axis order longitude latitude.
rows() {
    kind=$1; name=$2; lat0=$3; lon0=$4; shift 4
    points "$lat0" "$lon0" | while read -r lat lon; do
        set -- "$@"
        ne=$(echo "$lon $lat" | cs2cs -d 6 $geog +to "$@" | awk '{print $2, $1}')
        echo "$kind $name $lat $lon $ne"
        if [ "$kind" = fwd ]; then
            ll=$(echo "$ne" | awk '{print $2, $1}' | cs2cs -d 12 "$@" +to $geog | awk '{print $2, $1}')
            echo "inv $name $ll $ne"
        fi
    done
}
epsg() {  # name code: EPSG definition as PROJ writes it
    projinfo -o PROJ -q "EPSG:$2" | sed 's/+type=crs//'
}
for z in "1942/15 3329 15" "1942/18 3330 18" "1942/21 3331 21" "1942/24 3332 24" \
         "1942/15(6) 3333 15" "1942/21(6) 3334 21"; do
    set -- $z
    rows fwd "$1" 52.0 "$3" $(epsg "$1" "$2")
done
rows fwd 1965/5 50.2 19.0 +proj=tmerc +lat_0=0 +lon_0=18.95833333 +k=0.999983 +x_0=237000 \
    +y_0=-4700000 +ellps=krass +units=m
# name lat0 lon0 (the program's sexagesimal values) scale FE FN R X0 EPSG
while read -r name lat0 lon0 k fe fn R X0 code; do
    latS=$(awk "BEGIN { printf \"%.15f\", $X0 / $R * 45 / atan2(1, 1) }")
    pipeline="+proj=pipeline +step +proj=tmerc +lon_0=$lon0 +ellps=krass +k=1 +step +inv +proj=tmerc +R=$R +step +proj=stere +R=$R +lat_0=$latS +k_0=$k +x_0=$fe +y_0=$fn"
    points "$lat0" "$lon0" | while read -r lat lon; do
        ne=$(echo "$lon $lat 0 0" | cct -d 6 $pipeline | awk '{print $2, $1}')
        echo "fwd $name $lat $lon $ne"
        ll=$(echo "$ne" | awk '{print $2, $1, 0, 0}' | cct -d 12 -I $pipeline | awk '{print $2, $1}')
        echo "inv $name $ll $ne"
    done
    sterea=$(epsg "$name" "$code" | sed "s/+k=[0-9.]*/+k=$k/")
    rows epsg "$name" "$lat0" "$lon0" $sterea
done <<'ZONES'
1965/1 50.625 21.0833333333333333 0.9998 4637000 5467000 6382390.1649837 5610467.5770417 3120
1965/2 53.0019444444444444 21.5027777777777778 0.9998 4603000 5806000 6384119.4273046 5874939.874115 2172
1965/3 53.5833333333333333 17.0083333333333333 0.9998 3501000 5999000 6384536.7935655 5939644.7701117 2173
1965/4 51.6708333333333333 16.6722222222222222 0.9998 3703000 5627000 6383155.1651299 5726819.6678288 2174
GUGiK-80 52.1666666666666667 19.1666666666666667 0.9997142857 500000 500000 6383515.6754446 5781989.9020447 3328
ZONES
