"""What the checks of the Windows executables read out of a PE file: the machine, the header
flags and the resources, found through the resource directory as the loader finds them."""
import struct
from dataclasses import dataclass, field


class NotPE(Exception):
    pass


@dataclass
class PE:
    machine: int
    characteristics: int  # the file header's flags (IMAGE_FILE_*)
    dll_characteristics: int  # the optional header's (IMAGE_DLLCHARACTERISTICS_*)
    # (type, id, language, bytes) for every resource with a numeric type and id
    resources: list = field(default_factory=list)

    def of_type(self, type_id):
        return [(res_id, data) for t, res_id, _, data in self.resources if t == type_id]


def read(data):
    if data[:2] != b"MZ":
        raise NotPE("no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise NotPE("no PE signature")
    machine, sections, _, _, _, optional_size, characteristics = struct.unpack_from(
        "<HHIIIHH", data, pe + 4)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    if magic not in (0x10B, 0x20B):
        raise NotPE(f"unknown optional header {magic:#x}")
    # PE32 and PE32+ differ before it (a 4-byte base of data, an 8-byte image base), not here.
    dll_characteristics = struct.unpack_from("<H", data, optional + 70)[0]
    result = PE(machine, characteristics, dll_characteristics)
    directories = optional + {0x10B: 96, 0x20B: 112}[magic]
    count = struct.unpack_from("<I", data, directories - 4)[0]
    if count < 3:
        return result
    resource_rva, resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
    if resource_rva == 0 or resource_size == 0:
        return result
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

    # Three levels: type, id, language; a named entry (high bit of the name) is not ours.
    for type_id, types in entries(0):
        if type_id & 0x80000000 or not types & 0x80000000:
            continue
        for res_id, langs in entries(types & 0x7FFFFFFF):
            if res_id & 0x80000000 or not langs & 0x80000000:
                continue
            for lang, leaf in entries(langs & 0x7FFFFFFF):
                if leaf & 0x80000000:
                    raise NotPE("a resource's language entry is a folder")
                rva, size = struct.unpack_from("<II", data, root + leaf)
                start = at(rva)
                result.resources.append((type_id, res_id, lang, data[start:start + size]))
    return result
