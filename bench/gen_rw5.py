#!/usr/bin/env python3
"""Writes a synthetic job with N GNSS points to stdout: a SurvCE-style RW5 file (default),
a Landstar CSV export (--format csv) or an X-PAD job (--format xpad).

  gen_rw5.py N [--format rw5|csv|xpad]

RW5:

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


def rw5(n, w):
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



def csv(n, w):
    """Landstar CSV: one row per point, a new base every 50 points, every tenth code quoted."""
    w("Name,X,Y,Height,Code,84Lat,84Lon,84Height,Height precision,X precision,Y precision,PDOP,"
      "Number Of Epoch,Satellites used\\Satellites Tracked,Ambiguity Solution Type,Time,Antenna Height,"
      "2BaseX,2BaseY,2BaseH,Elevation mask\n")
    for i in range(n):
        x = 5800000.0 + 1.11 * i
        y = 6500000.0 + 0.68 * (i % 1000)
        lat = 52.2 + 0.00001 * i
        lon = 18.0 + 0.00001 * (i % 1000)
        secs = 9 * 3600 + i * 3
        day = 14 + secs // 86400
        tm = "2019Y05M%02dD%02dH%02dM%02dS" % (day, (secs // 3600) % 24, (secs // 60) % 60, secs % 60)
        code = '"fence, %d"' % (i % 7) if i % 10 == 0 else "code%d" % (i % 7)
        # The 2Base columns hold the vector from the base to the point: the base stays put for
        # 50 points, then the next one takes over.
        k = i // 50
        base_x, base_y = 5799900.0 + 55.5 * k, 6499800.0 + 10.0 * k
        w("P%d,%.3f,%.3f,%.3f,%s,N%.11f,E%.11f,%.3f,%.3f,%.3f,%.3f,%.1f,%d,%d\\%d,%s,%s,%.3f,%.3f,%.3f,%.3f,12.5\n"
          % (i, x, y, 100.0 + 0.001 * i, code, lat, lon, 135.0 + 0.001 * i, 0.015, 0.008, 0.009,
             1.5 + 0.1 * (i % 5), 5, 12 + i % 10, 15 + i % 10, "Fixed" if i % 20 else "Float", tm,
             1.8, x - base_x, y - base_y, 1.0))


def xpad(n, w):
    """X-PAD job: a base point every 50 points, then PNT, GPS and QTY records per point."""
    w("JOB,NMBENCH.gfd,DT2019-05-14,VR4.1\n")
    w("LCS,NM2000/7\n")
    w("GED,NMPL-geoid-2011\n")
    for i in range(n):
        if i % 50 == 0:
            k = i // 50
            w("PNT,NMB%d,CDbase,NO%.3f,ET%.3f,EL210.000,LT%.16f,LN%.16f,HT250.5,TPGPS_BASE\n"
              % (k, 5544000.0 + k, 7431000.0 + k, 0.8726646259971648 + 1e-7 * k, 0.3665191429188092 + 1e-7 * k))
            w("QTY,EP1,GP1,GS1,BD1,PD9.9,PH0.5,PV0.5,FQFIX\n")
        secs = 8 * 3600 + i * 3
        tm = "%02d:%02d:%02d" % ((secs // 3600) % 24, (secs // 60) % 60, secs % 60)
        day = 14 + secs // 86400
        w("PNT,NM%d,CDcode%d,NO%.3f,ET%.3f,EL%.3f,LT%.9f,LN%.9f,HT%.3f,TPGPS_POINT\n"
          % (i, i % 7, 5544100.0 + 1.11 * i, 7431200.0 + 0.68 * (i % 1000), 212.0 + 0.001 * i,
             0.87268 + 1e-7 * i, 0.36653 + 1e-7 * (i % 1000), 252.0 + 0.001 * i))
        w("GPS,PT%d,BSB%d,DT2019-05-%02d,US%s,AH1.8\n" % (i, i // 50, day, tm))
        w("QTY,EP5,GP%d,GS6,BD2,PD1.7,PH0.012,PV0.021,FQ%s\n" % (8 + i % 4, "Fixed" if i % 20 else "Float"))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--format")]
    fmt = "rw5"
    for j, a in enumerate(sys.argv[1:]):
        if a == "--format" and j + 2 < len(sys.argv):
            fmt = sys.argv[j + 2]
        elif a.startswith("--format="):
            fmt = a.split("=", 1)[1]
    args = [a for a in args if a not in ("rw5", "csv", "xpad")]
    n = int(args[0]) if args else 10000
    {"rw5": rw5, "csv": csv, "xpad": xpad}[fmt](n, sys.stdout.write)


if __name__ == "__main__":
    main()
