#!/usr/bin/env python3
"""Reads a Windows program's resources as Explorer and Windows do, prints them, and fails (exit 1)
unless it has the program's icon group (16 to 256 px, drawn from resources/icons), a version
block with the program's version and title, and an application manifest as resource 1.

    scripts/exe-resources.py EXE VERSION TITLE ICON_PNG
"""
import struct
import sys
import xml.etree.ElementTree as ET

import pefile

exe, version, title, icon_png = sys.argv[1:5]
pe = pefile.PE(exe, fast_load=True)
pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
faults = []


def resources(kind):
    """{id or name: bytes of its first language} of one resource type."""
    found = {}
    directory = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for entry in directory.entries if directory else []:
        if entry.id != kind:
            continue
        for item in entry.directory.entries:
            key = item.id if item.name is None else str(item.name)
            lang = item.directory.entries[0]
            found[key] = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
    return found


# --- icon group: GDK and Explorer take the first one ---
groups = resources(pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
icons = resources(pefile.RESOURCE_TYPE["RT_ICON"])
if not groups:
    faults.append("no icon group")
else:
    first = sorted(groups, key=lambda k: (isinstance(k, int), k))[0]
    data = groups[first]
    count = struct.unpack_from("<HHH", data)[2]
    sizes = {}
    for i in range(count):
        w, h, _, _, _, bits, size, ident = struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i)
        sizes[w or 256] = icons.get(ident)
        if ident not in icons:
            faults.append(f"icon {ident} of the group is missing")
    print(f"exe-resources: icon group {first}: {sorted(sizes)} px")
    if sorted(sizes) != [16, 24, 32, 48, 256]:
        faults.append(f"the icon group holds {sorted(sizes)} px, not 16, 24, 32, 48 and 256")
    with open(icon_png, "rb") as f:
        if sizes.get(256) != f.read():
            faults.append(f"its 256 px image is not {icon_png}")

# --- version block ---
block = resources(pefile.RESOURCE_TYPE["RT_VERSION"])
strings = {}
if not block:
    faults.append("no version block")
else:
    # pefile parses the version block along with the resources
    for info in getattr(pe, "FileInfo", [[]])[0]:
        for table in getattr(info, "StringTable", []):
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    fixed = pe.VS_FIXEDFILEINFO[0]
    numbers = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
               fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
    print(f"exe-resources: version block: {'.'.join(map(str, numbers))}, {strings}")
    want = {"FileVersion": version, "ProductVersion": version, "ProductName": title,
            "FileDescription": title, "OriginalFilename": "tvk310_exporter.exe",
            "InternalName": "tvk310_exporter"}
    for key, value in want.items():
        if strings.get(key) != value:
            faults.append(f"version block: {key} is {strings.get(key)!r}, not {value!r}")
    if ".".join(map(str, numbers)) != version + ".0":
        faults.append(f"version block: the file version is {numbers}, not {version}")

# --- manifest, resource 1 of type 24 ---
manifests = resources(pefile.RESOURCE_TYPE["RT_MANIFEST"])
if 1 not in manifests:
    faults.append("no application manifest (resource 1 of type 24)")
else:
    root = ET.fromstring(manifests[1])
    ns = {"v1": "urn:schemas-microsoft-com:asm.v1",
          "c": "urn:schemas-microsoft-com:compatibility.v1",
          "v3": "urn:schemas-microsoft-com:asm.v3",
          "d5": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
          "d16": "http://schemas.microsoft.com/SMI/2016/WindowsSettings"}
    controls = [a.attrib for a in root.findall("v1:dependency/v1:dependentAssembly/v1:assemblyIdentity", ns)
                if a.get("name") == "Microsoft.Windows.Common-Controls"]
    oses = {o.get("Id") for o in root.findall("c:compatibility/c:application/c:supportedOS", ns)}
    aware = root.findtext("v3:application/v3:windowsSettings/d5:dpiAware", None, ns)
    awareness = root.findtext("v3:application/v3:windowsSettings/d16:dpiAwareness", None, ns)
    print(f"exe-resources: manifest: Common-Controls {[c.get('version') for c in controls]}, "
          f"{len(oses)} supportedOS, dpiAware {aware}, dpiAwareness {awareness}")
    if not controls or controls[0].get("version") != "6.0.0.0":
        faults.append("manifest: no dependency on Common-Controls 6.0.0.0")
    win7_to_11 = {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                  "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}
    if oses != win7_to_11:
        faults.append(f"manifest: supportedOS {sorted(oses)}, not Windows 7 to 11")
    if aware != "true" or awareness != "PerMonitorV2":
        faults.append(f"manifest: DPI awareness {aware}/{awareness}, not true/PerMonitorV2")

for fault in faults:
    print(f"exe-resources: {exe}: {fault}")
sys.exit(1 if faults else 0)
