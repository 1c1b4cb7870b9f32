#!/usr/bin/env python3
"""The released executables' headers and resources, read out of the files themselves.

  check_pe_headers.py --version V EXE [EXE ...]

Each EXE must be
- terminal-server aware (IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE): on a Remote Desktop
  server Windows otherwise runs it with the compatibility layer for old programs, which moves
  what it writes into the Windows folder and the registry into per-user copies;
- large-address aware (IMAGE_FILE_LARGE_ADDRESS_AWARE): a 32-bit program otherwise gets 2 GB of
  addresses even on 64-bit Windows, where it could have 4 GB for a big drawing;
- carrying a version resource (RT_VERSION) whose file and product versions are V, and a process
  manifest (RT_MANIFEST, id 1), which Explorer's properties and the loader read.
Prints one line per executable and exits 1 when any fails.
"""
import argparse
import os
import struct
import sys

import pe_file

IMAGE_FILE_LARGE_ADDRESS_AWARE = 0x0020
IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE = 0x8000
RT_VERSION = 16
RT_MANIFEST = 24
VS_FIXEDFILEINFO_SIGNATURE = 0xFEEF04BD


def fixed_versions(block):
    """The file and product versions of a VS_VERSIONINFO block, as four numbers each."""
    at = block.find(struct.pack("<I", VS_FIXEDFILEINFO_SIGNATURE))
    if at < 0:
        return None
    _, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", block, at)

    def four(ms, ls):
        return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"

    return four(file_ms, file_ls), four(product_ms, product_ls)


def problems_of(data, version):
    pe = pe_file.read(data)
    problems = []
    if not pe.dll_characteristics & IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE:
        problems.append("not terminal-server aware")
    if not pe.characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE:
        problems.append("not large-address aware")
    versions = pe.of_type(RT_VERSION)
    if not versions:
        problems.append("no version resource")
    for _, block in versions:
        got = fixed_versions(block)
        if got != (version, version):
            problems.append(f"the version resource gives {got}, not {version}")
    manifests = [res_id for res_id, _ in pe.of_type(RT_MANIFEST)]
    if manifests != [1]:
        problems.append(f"manifest resources {manifests}, not one of id 1")
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--version", required=True, help="the project's version, x.y.z")
    ap.add_argument("exes", nargs="+")
    a = ap.parse_args()
    version = a.version + ".0" * (4 - len(a.version.split(".")))
    failed = 0
    for path in a.exes:
        try:
            problems = problems_of(open(path, "rb").read(), version)
        except (OSError, pe_file.NotPE, struct.error) as e:
            problems = [f"not read as a PE file: {e}"]
        if problems:
            print(f"FAIL {path}: " + "; ".join(problems))
            failed += 1
        else:
            print(f"ok   {path}: terminal-server and large-address aware, version {version}, "
                  "a manifest")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
