#!/bin/sh
# Regenerates transform_reference.txt with PROJ's cs2cs (Debian proj-bin).
#   sh tests/data/geodesy/make_transform_reference.sh > tests/data/geodesy/transform_reference.txt
# For each source point: the target grid from cs2cs -d 6 SOURCE TARGET, latitude and longitude
# from cs2cs -d 12 SOURCE GEOG. Polish systems by EPSG code (GEOG EPSG:9702, ETRF2000-PL);
# UTM on GRS80 as the program computes it (+proj=utm +zone=34 +ellps=GRS80, easting first).
# Across the 1942 datum: the program's own parameter sets (the GUGiK 1942 <-> ETRF set, each
# direction as published) replayed in a PROJ pipeline of two Helmert steps, since the set is
# applied with the translation first towards ETRF and last back from it. The rotations and
# scale are read off each published matrix (mean of its antisymmetric pairs and of its
# diagonal; the matrices are antisymmetric to 1e-12, 5e-5 m on the ground). The stereographic
# sources ("1965/1", "GUGiK-80") use the program's definition as in make_krasowski_reference.sh.
# EPSG's own Pulkovo 1942(58) operation carries the set rounded (0.1 m), hence not used here.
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

# Helmert steps for a published matrix "m00 m01 m02 m10 m11 m12 m20 m21 m22" (position vector).
rotation() {
    echo "$@" | awk '{ k = 180 / atan2(0, -1) * 3600
        printf "+proj=helmert +rx=%.10f +ry=%.10f +rz=%.10f +s=%.10f +convention=position_vector\n",
            ($8 - $6) / 2 * k, ($3 - $7) / 2 * k, ($4 - $2) / 2 * k, ($1 + $5 + $9) / 3 * 1e6 }'
}
to_etrf=$(rotation -8.4078048e-7 -4.08959962e-6 -2.5614575e-7 4.08960007e-6 -8.4078196e-7 \
    1.73888389e-6 2.5613864e-7 -1.73888494e-6 -8.4077363e-7)
from_etrf=$(rotation 8.407644e-7 4.08960694e-6 2.5613907e-7 -4.0896065e-6 8.4076292e-7 \
    -1.73888787e-6 -2.5614618e-7 1.73888682e-6 8.4077125e-7)
shift1942="+step +proj=helmert +x=33.4297 +y=-146.5746 +z=-76.2865 +step $to_etrf"
shiftback="+step $from_etrf +step +proj=helmert +x=-33.4297 +y=146.5746 +z=76.2865"
cs1942_18="+proj=tmerc +lon_0=18 +k=1 +x_0=6500000 +y_0=0 +ellps=krass"
stereo() {  # lon0 k FE FN R X0: the program's stereographic definition, inverse steps
    latS=$(awk "BEGIN { printf \"%.15f\", $6 / $5 * 45 / atan2(1, 1) }")
    echo "+step +inv +proj=stere +R=$5 +lat_0=$latS +k_0=$2 +x_0=$3 +y_0=$4 +step +proj=tmerc +R=$5 +step +inv +proj=tmerc +lon_0=$1 +ellps=krass +k=1"
}
chain() {  # from to x y inverse-source-steps target-steps target-ellipsoid
    geo=$(echo "$4 $3 0 0" | cct -d 12 +proj=pipeline $5 +step +proj=cart +ellps="$8" $6 +step +inv +proj=cart +ellps="$7" | awk '{print $2, $1}')
    out=$(echo "$4 $3 0 0" | cct -d 6 +proj=pipeline $5 +step +proj=cart +ellps="$8" $6 +step +inv +proj=cart +ellps="$7" +step $9 | awk '{print $2, $1}')
    echo "$1 $2 $3 $4 $out $geo"
}
for p in "5800000 6500000" "5550000 6420000" "6050000 6580000"; do
    chain 1942/18 1992 $p "+step +inv $cs1942_18" "$shift1942" GRS80 krass "$cs92"
done
for p in "496275 431749" "250000 700000"; do
    chain 1992 1942/18 $p "+step +inv $cs92" "$shiftback" krass GRS80 "$cs1942_18"
done
for p in "5467000 4637000" "5600000 4500000" "5350000 4780000"; do
    chain 1965/1 1992 $p "$(stereo 21.0833333333333333 0.9998 4637000 5467000 6382390.1649837 5610467.5770417)" "$shift1942" GRS80 krass "$cs92"
done
for p in "500000 500000" "650000 330000"; do
    chain GUGiK-80 1992 $p "$(stereo 19.1666666666666667 0.9997142857 500000 500000 6383515.6754446 5781989.9020447)" "$shift1942" GRS80 krass "$cs92"
done
