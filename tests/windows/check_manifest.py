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

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
RT_MANIFEST = 24
PROCESS_MANIFEST_ID = 1
ARCHITECTURES = {0x14C: "x86", 0x8664: "amd64", 0xAA64: "arm64", 0x1C4: "arm"}


class NotPE(Exception):
    pass


def pe_machine_and_manifests(data):
    """The PE machine and the manifests as [(resource id, bytes)]."""
    if data[:2] != b"MZ":
        raise NotPE("no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise NotPE("no PE signature")
    machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + {0x10B: 96, 0x20B: 112}.get(magic, -1)
    if directories < optional:
        raise NotPE(f"unknown optional header {magic:#x}")
    count = struct.unpack_from("<I", data, directories - 4)[0]
    if count < 3:
        return machine, []
    resource_rva, resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
    if resource_rva == 0 or resource_size == 0:
        return machine, []
    table = optional + optional_size
    spans = []
    for i in range(sections):
        _, vsize, va, raw_size, raw_at = struct.unpack_from("<8sIIII", data, table + 40 * i)
        spans.append((va, max(vsize, raw_size), raw_at))

    def at(rva):
        for va, size, raw_at in spans:
            if va <= rva < va + size:
                return raw_at + rva - va
        raise NotPE(f"RVA {rva:#x} in no section")

    root = at(resource_rva)

    def entries(offset):
        named, ids = struct.unpack_from("<HH", data, root + offset + 12)
        for k in range(named + ids):
            name, target = struct.unpack_from("<II", data, root + offset + 16 + 8 * k)
            yield name, target

    manifests = []
    for type_id, types in entries(0):
        if type_id != RT_MANIFEST or not types & 0x80000000:
            continue
        for res_id, langs in entries(types & 0x7FFFFFFF):
            if not langs & 0x80000000:
                continue
            for _, leaf in entries(langs & 0x7FFFFFFF):
                if leaf & 0x80000000:
                    raise NotPE("a manifest's language entry is a folder")
                rva, size = struct.unpack_from("<II", data, root + leaf)
                start = at(rva)
                manifests.append((res_id, data[start:start + size]))
    return machine, manifests


def problems_of(path, version):
    data = open(path, "rb").read()
    machine, manifests = pe_machine_and_manifests(data)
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
        except (NotPE, struct.error) as e:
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
