#!/usr/bin/env python3
"""Writes the example safety network of this folder: the sensor at node 1 and five CANopen Safety
devices of several SRDO and mapping counts, every SRDO a node sends received by exactly one other.
Each file is then signed by the command line given, so that every file checks right alone.

usage: tests/data/network/make-network.py build/test/cli/kvx-crc-cli
"""

import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
SENSOR = HERE.parent / "kvx-node5.dcf"

# node-ID, file, device name, and its SRDOs: number, direction (1 sends, 2 receives), refresh
# time or safeguard cycle time, SRVT, COB-ID 1, COB-ID 2, mapping entries.
DEVICES = [
    (7, "io-node7.dcf", "Safety I/O", [
        (1, 2, 50, 20, 0x101, 0x102, [0x62000120, 0x62010120]),
        (2, 1, 20, 20, 0x121, 0x122, [0x62100108, 0x62110108]),
    ]),
    (10, "drive-node10.dcf", "Safe drive", [
        (1, 2, 40, 20, 0x111, 0x112, [0x60000110, 0x60010110]),
        (2, 2, 30, 20, 0x121, 0x122, [0x60020108, 0x60030108]),
        (3, 1, 10, 20, 0x131, 0x132, [0x61000108, 0x61010108, 0x61000208, 0x61010208]),
    ]),
    (12, "plc-node12.dcf", "Safety PLC", [
        (1, 2, 25, 20, 0x131, 0x132, [0x62000108, 0x62010108, 0x62000208, 0x62010208]),
        (4, 1, 15, 20, 0x141, 0x142, [0x62100120, 0x62110120]),
        (5, 1, 100, 20, 0x151, 0x152, [0x62200110, 0x62210110]),
    ]),
    (20, "brake-node20.dcf", "Brake control", [
        (1, 2, 40, 20, 0x141, 0x142, [0x60000120, 0x60010120]),
    ]),
    (33, "door-node33.dcf", "Door interlock", [
        (1, 2, 150, 20, 0x151, 0x152, [0x60000110, 0x60010110]),
        # Configured but not used; its COB-IDs are another node's.
        (2, 0, 20, 20, 0x141, 0x142, [0x60100120, 0x60110120]),
    ]),
]

TYPES = {1: 0x0005, 2: 0x0006, 3: 0x0005, 4: 0x0005, 5: 0x0007, 6: 0x0007}


def entry(name, data_type, value):
    return f"[{name}]\nDataType=0x{data_type:04X}\nAccessType=rw\nParameterValue={value}\n\n"


def device(node_id, name, srdos):
    text = (f"[FileInfo]\nFileName={name}\nFileVersion=1\nDescription=Example safety network\n\n"
            f"[DeviceInfo]\nVendorName=Example\nProductName={name}\n\n"
            f"[DeviceComissioning]\nNodeID={node_id}\nNodeName={name} {node_id}\nBaudrate=250\n\n")
    text += entry("1014", 0x0007, "$NODEID+0x80")
    text += entry("1400sub1", 0x0007, "$NODEID+0x200")
    text += entry("1800sub1", 0x0007, "$NODEID+0x180")
    for number, direction, time, srvt, cob1, cob2, mapping in srdos:
        communication = 0x1300 + number
        values = {1: direction, 2: time, 3: srvt, 4: 254, 5: f"0x{cob1:X}", 6: f"0x{cob2:X}"}
        for sub, value in values.items():
            text += entry(f"{communication:X}sub{sub}", TYPES[sub], value)
        text += entry(f"{0x1380 + number:X}sub0", 0x0005, len(mapping))
        for sub, mapped in enumerate(mapping, 1):
            text += entry(f"{0x1380 + number:X}sub{sub}", 0x0007, f"0x{mapped:08X}")
        text += entry(f"13FFsub{number}", 0x0006, "0x0000")
    text += entry("13FE", 0x0005, "0xA5")
    return text


def main():
    cli = sys.argv[1]
    sensor = SENSOR.read_bytes().decode("utf-8")
    sensor = re.sub(r"NodeID=5", "NodeID=1", sensor).replace("KVX axis 2", "KVX axis 1")
    (HERE / "sensor-node1.dcf").write_bytes(sensor.encode("utf-8"))
    subprocess.run([cli, "sign", str(HERE / "sensor-node1.dcf")], check=False)
    for node_id, name, product, srdos in DEVICES:
        path = HERE / name
        path.write_text(device(node_id, product, srdos))
        subprocess.run([cli, "sign", "--profile", "cia304", str(path)], check=True)


if __name__ == "__main__":
    main()
