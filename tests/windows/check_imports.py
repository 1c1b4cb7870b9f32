#!/usr/bin/env python3
"""Checks what a Windows executable imports: system DLLs only, and nothing newer than Windows 7.

  check_imports.py OBJDUMP EXE...

The tool is one file copied beside the host, so it may need no DLL but the system's; and it must
start on Windows 7, where a function missing from a DLL stops the program before its first line.
Newer functions are looked up at run time (GetProcAddress), as GetDpiForWindow is: a static
import of one of those listed here fails. Prints the imports per DLL and exits 1 on a fault.
"""
import subprocess
import sys

SYSTEM_DLLS = {
    "ADVAPI32.DLL", "COMCTL32.DLL", "COMDLG32.DLL", "GDI32.DLL", "IMM32.DLL", "KERNEL32.DLL",
    "MSVCRT.DLL", "OLE32.DLL", "OLEAUT32.DLL", "SHELL32.DLL", "SHLWAPI.DLL", "USER32.DLL",
    "UXTHEME.DLL", "VERSION.DLL",
}

# Functions that came after Windows 7, with the version that brought them: the ones a runtime or
# this program might reach for.
NEWER_THAN_WINDOWS_7 = {
    "AddDllDirectory": "8", "AdjustWindowRectExForDpi": "10", "AreDpiAwarenessContextsEqual": "10",
    "CopyFile2": "8", "CreateFile2": "8", "DiscardVirtualMemory": "8.1",
    "EnableNonClientDpiScaling": "10", "GetAwarenessFromDpiAwarenessContext": "10",
    "GetCurrentThreadStackLimits": "8", "GetDpiForMonitor": "8.1", "GetDpiForSystem": "10",
    "GetDpiForWindow": "10", "GetOverlappedResultEx": "8", "GetPackageFamilyName": "8",
    "GetSystemMetricsForDpi": "10", "GetSystemTimePreciseAsFileTime": "8",
    "GetThreadDescription": "10", "GetThreadDpiAwarenessContext": "10",
    "GetWindowDpiAwarenessContext": "10", "InitializeSynchronizationBarrier": "8",
    "MapViewOfFile3": "10", "OfferVirtualMemory": "8.1", "PrefetchVirtualMemory": "8",
    "SetDefaultDllDirectories": "8", "SetProcessDpiAwareness": "8.1",
    "SetProcessDpiAwarenessContext": "10", "SetThreadDescription": "10",
    "SetThreadDpiAwarenessContext": "10", "SystemParametersInfoForDpi": "10",
    "VirtualAlloc2": "10", "WaitOnAddress": "8", "WakeByAddressAll": "8",
    "WakeByAddressSingle": "8",
}


def imports(objdump, exe):
    """The imported functions by DLL, as objdump's private headers list them."""
    text = subprocess.run([objdump, "-p", exe], capture_output=True, text=True,
                          check=True).stdout
    table, dll = {}, None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("DLL Name: "):
            dll = line[len("DLL Name: "):].upper()
            table[dll] = []
        elif not line:
            dll = None
        elif dll and not line.startswith("vma:"):
            # "e204	  277  DeleteCriticalSection": address, hint, name (by ordinal: no name)
            parts = line.split()
            if len(parts) >= 3:
                table[dll].append(parts[2])
    return table


def main():
    objdump, exes = sys.argv[1], sys.argv[2:]
    faults = 0
    for exe in exes:
        table = imports(objdump, exe)
        if not table:
            print(f"FAIL {exe}: no imports found (objdump's output unexpected)")
            faults += 1
            continue
        for dll, names in sorted(table.items()):
            print(f"{exe}: {dll}: {len(names)} functions")
            if dll not in SYSTEM_DLLS:
                print(f"FAIL {exe}: {dll} is not a system DLL")
                faults += 1
            for name in names:
                if name in NEWER_THAN_WINDOWS_7:
                    print(f"FAIL {exe}: {dll} {name} needs Windows "
                          f"{NEWER_THAN_WINDOWS_7[name]}; look it up at run time")
                    faults += 1
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
