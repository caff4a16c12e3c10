#!/usr/bin/env python3
"""Writes a synthetic SurvCE-style RW5 file with N GNSS points to stdout.

Every point has an EP, GQ and GS record followed by averaged-quality comments; every second
point carries its quality only in the comments, so the report reads them after the point.
A new base station starts every 50 points (every other one named only by a later
"Base ID read at rover: " comment) and a DP record deletes an earlier point every 100 points.
"""
import sys


def dms(deg):
    d = int(deg)
    m = (deg - d) * 60
    mi = int(m)
    s = (m - mi) * 60
    return "%d.%02d%s" % (d, mi, ("%012.9f" % s).replace(".", ""))


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    out = sys.stdout
    w = out.write
    w("JB,NMBENCH,DT05-18-2022,TM09:00:00\n")
    w("--SurvCE Version 5.02\n")
    w("--RTK Method: RTCM V3.0, Device: Internet, Network: NTRIP VRS_RTCM3\n")
    w("--Entered Rover HR: 1.8000 m, Vertical\n")
    w("LS,HR1.8591\n")
    base_id = None
    for i in range(n):
        if i % 50 == 0:
            k = i // 50
            lat = 52.2 + 0.001 * (k % 400)
            lon = 21.0 + 0.001 * (k // 400)
            if k % 2:
                w("BP,LA%s,LN%s,EL120.5000,AG0.0000,ATARP,SRROVER,--\n" % (dms(lat), dms(lon)))
                base_id = "BASE%d" % k
            else:
                w("BP,PNBASE%d,LA%s,LN%s,EL120.5000,AG0.0000,ATARP,SRROVER,--\n" % (k, dms(lat), dms(lon)))
        if i % 50 == 10 and base_id:
            w("--RTK Base ID read at rover: %s\n" % base_id)
            base_id = None
        lat = 52.2 + 0.00001 * i
        lon = 21.0 + 0.00001 * (i % 1000)
        x = 5785000.0 + 1.11 * i
        y = 7500000.0 + 0.68 * (i % 1000)
        secs = 9 * 3600 + i * 3
        tm = "%02d:%02d:%02d" % ((secs // 3600) % 24, (secs // 60) % 60, secs % 60)
        if i % 2 == 0:
            w("EP,TM%s.2,LA%s,LN%s,HT%.4f,RN0.006,RE0.008,RV0.015,GM4,DH0.8,DV1.2\n"
              % (tm, dms(lat), dms(lon), 150.0 + 0.001 * i))
            w("GQ,PD1.6,SV%d,NE5,WE2210,ES%d\n" % (12 + i % 10, 300000 + i * 3))
        else:
            w("EP,LA%s,LN%s,HT%.4f\n" % (dms(lat), dms(lon), 150.0 + 0.001 * i))
        w("GS,PN%d,N %.4f,E %.4f,EL%.4f,--code%d\n" % (i, x, y, 110.0 + 0.001 * i, i % 7))
        w("--HSDV:0.011, VSDV:0.016, STATUS:FIXED, SATS:23, PDOP:1.350, HDOP:0.712, VDOP:1.147\n")
        w("--TM%s\n" % tm)
        if i % 100 == 99:
            w("DP,PN%d\n" % (i - 50))


if __name__ == "__main__":
    main()
