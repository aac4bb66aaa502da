"""The state the stand-alone program saved at exit, read back as a user's next start would.

read_state(home) gives the parameters ({id: value}) and the editor's attributes of the state
("presetName", "presetDirty" ...) that the wrapper kept under "filterState". JUCE 7's wrapper
keeps its keys in its own file beside the editor's folder; both places are looked in.
"""
import os
import struct
import xml.etree.ElementTree as ET

TABLE = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def decode_memory_block(text):
    """JUCE's own base-64: the byte count, a dot, then six bits per character, least
    significant first."""
    size, chars = text.split(".", 1)
    bits = 0
    for i, c in enumerate(chars):
        bits |= TABLE.index(c) << (6 * i)
    return bits.to_bytes(int(size) + 8, "little")[: int(size)]


def read_state(home):
    text = None
    for path in (os.path.join(home, ".config", "Vorlans.settings"),
                 os.path.join(home, ".config", "Vorlans", "Vorlans.settings")):
        if text is None and os.path.isfile(path):
            root = ET.parse(path).getroot()
            text = next((v.get("val") for v in root.iter("VALUE") if v.get("name") == "filterState"), None)
    if not text:
        raise SystemExit("the wrapper saved no state")

    blob = decode_memory_block(text)
    magic, length = struct.unpack_from("<II", blob)
    if magic != 0x21324356:
        raise SystemExit("the state is not an XML blob")
    state = ET.fromstring(blob[8 : 8 + length].rstrip(b"\0").decode("utf-8"))
    values = {p.get("id"): float(p.get("value")) for p in state.iter("PARAM")}
    ui = state.find("UISTATE")
    return values, (dict(ui.attrib) if ui is not None else {})


def preset_values(path):
    """The parameters a preset file sets: {id: value}."""
    return {p.get("id"): float(p.get("value")) for p in ET.parse(path).getroot().iter("PARAM")}


def kept_settings_problems(home, settings_path):
    """What differs from what both settings tests set up before their trouble: two
    favourites, the dark theme, tooltips off and "init clean" as the saved sound. Empty when
    all of it was kept."""
    stored = {v.get("name"): v.get("val") for v in ET.parse(settings_path).getroot().iter("VALUE")}
    wrong = [f"{key} is {stored.get(key)!r}" for key, value in
             (("fav_murk_line.xml", "1"), ("fav_init_clean.xml", "1"), ("themeName", "dark"), ("showTooltips", "0"))
             if stored.get(key) != value]
    values, ui = read_state(home)
    if ui.get("presetName") != "init clean" or not values:
        wrong.append(f"the saved sound is {ui.get('presetName')!r} with {len(values)} parameters")
    return wrong
