#!/usr/bin/env python3
"""The application manifests of a Windows build, read out of the executables themselves.

  check_manifest.py --version V --require NAME BUILD_DIR

For every .exe at the top of BUILD_DIR: its process manifest (resource type 24, id 1), when it
has one, must be well-formed XML whose assemblyIdentity names the architecture of the PE
machine the file is made for (Windows' loader refuses a program that calls itself another
architecture, Wine does not check) and the version V as four numbers. Each NAME given must have
one. Prints one line per executable and exits 1 when any fails.
"""
import argparse
import glob
import os
import struct
import sys
import xml.etree.ElementTree as ET

import pe_file

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
RT_MANIFEST = 24
PROCESS_MANIFEST_ID = 1
ARCHITECTURES = {0x14C: "x86", 0x8664: "amd64", 0xAA64: "arm64", 0x1C4: "arm"}


def problems_of(path, version):
    data = open(path, "rb").read()
    pe = pe_file.read(data)
    machine, manifests = pe.machine, pe.of_type(RT_MANIFEST)
    arch = ARCHITECTURES.get(machine)
    if arch is None:
        return None, [f"unknown PE machine {machine:#x}"]
    if not manifests:
        return arch, None
    problems = []
    ids = sorted(res_id for res_id, _ in manifests)
    if ids != [PROCESS_MANIFEST_ID]:
        problems.append(f"manifest resources {ids}, not one of id {PROCESS_MANIFEST_ID}")
    for _, xml in manifests:
        try:
            root = ET.fromstring(xml)
        except ET.ParseError as e:
            problems.append(f"the manifest is no well-formed XML: {e}")
            continue
        if root.tag != ASM_V1 + "assembly":
            problems.append(f"the manifest's root is {root.tag}, not assembly")
            continue
        identity = root.find(ASM_V1 + "assemblyIdentity")
        if identity is None:
            problems.append("the manifest names no assemblyIdentity")
            continue
        named = identity.get("processorArchitecture")
        if named != arch:
            problems.append(f"the manifest names the architecture {named!r}, the file is {arch}")
        if identity.get("version") != version:
            problems.append(f"the manifest's version is {identity.get('version')!r}, "
                            f"not {version!r}")
        for dep in root.iter(ASM_V1 + "assemblyIdentity"):
            dep_arch = dep.get("processorArchitecture")
            if dep is not identity and dep_arch not in (None, "*", arch):
                problems.append(f"{dep.get('name')} is asked for as {dep_arch}")
    return arch, problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--version", required=True, help="the project's version, x.y.z")
    ap.add_argument("--require", action="append", default=[], help="an exe that must have one")
    ap.add_argument("build")
    a = ap.parse_args()
    version = a.version + ".0" * (4 - len(a.version.split(".")))
    exes = sorted(glob.glob(os.path.join(a.build, "*.exe")))
    failed = 0
    for name in a.require:
        if os.path.join(a.build, name) not in exes:
            print(f"FAIL {name}: not built")
            failed += 1
    for path in exes:
        name = os.path.basename(path)
        try:
            arch, problems = problems_of(path, version)
        except (pe_file.NotPE, struct.error) as e:
            arch, problems = None, [f"not a PE file as expected: {e}"]
        if problems is None:
            if name in a.require:
                print(f"FAIL {name}: no manifest")
                failed += 1
            else:
                print(f"ok   {name} ({arch}): no manifest")
        elif problems:
            print(f"FAIL {name} ({arch}): " + "; ".join(problems))
            failed += 1
        else:
            print(f"ok   {name} ({arch}): its manifest names {arch}, version {version}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
