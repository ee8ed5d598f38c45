#!/usr/bin/env python3
"""Reads and edits the program's settings file the way its Settings dialog and a host would
leave it: JUCE's XML properties file, with the processor's state under "filterState" as
JUCE's base-64 text of its binary XML wrapping.

    standalone_settings.py FILE get-parameter ID
    standalone_settings.py FILE check-parameter ID VALUE
    standalone_settings.py FILE set-parameter ID VALUE
    standalone_settings.py FILE set KEY VALUE
    standalone_settings.py FILE has KEY
"""

import struct
import sys
import xml.etree.ElementTree as ET

# JUCE's MemoryBlock base-64: "<size>." then 6-bit groups taken from the data as one
# little-endian number, in this alphabet.
ALPHABET = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
XML_MAGIC = 0x21324356


def decode_block(text):
    size_text, _, chars = text.partition(".")
    size = int(size_text)
    number = 0
    for i, c in enumerate(chars):
        number |= ALPHABET.index(c) << (6 * i)
    return (number & ((1 << (8 * size)) - 1)).to_bytes(size, "little")


def encode_block(data):
    number = int.from_bytes(data, "little")
    count = (len(data) * 8 + 5) // 6
    return str(len(data)) + "." + "".join(ALPHABET[(number >> (6 * i)) & 63] for i in range(count))


def unwrap_xml(data):
    magic, length = struct.unpack_from("<II", data)
    if magic != XML_MAGIC:
        raise ValueError("the processor state is not JUCE's binary XML")
    return ET.fromstring(data[8:8 + length].rstrip(b"\0").decode("utf-8"))


def wrap_xml(element):
    text = ET.tostring(element, encoding="utf-8") + b"\0"
    return struct.pack("<II", XML_MAGIC, len(text)) + text


def value_element(properties, key):
    for value in properties.iter("VALUE"):
        if value.get("name") == key:
            return value
    return None


def parameter_element(state, parameter_id):
    for element in state.iter():
        if element.get("id") == parameter_id and "value" in element.attrib:
            return element
    raise KeyError("no parameter " + parameter_id + " in the processor state")


def main():
    path, command, *args = sys.argv[1:]
    tree = ET.parse(path)
    properties = tree.getroot()

    if command == "has":
        element = value_element(properties, args[0])
        return 0 if element is not None and element.get("val", "") != "" else 1

    if command == "set":
        element = value_element(properties, args[0])
        if element is None:
            element = ET.SubElement(properties, "VALUE", {"name": args[0]})
        element.set("val", args[1])
        tree.write(path, encoding="UTF-8", xml_declaration=True)
        return 0

    filter_state = value_element(properties, "filterState")
    if filter_state is None:
        raise KeyError("no filterState in " + path)
    state = unwrap_xml(decode_block(filter_state.get("val")))

    if command == "get-parameter":
        print(parameter_element(state, args[0]).get("value"))
        return 0

    if command == "check-parameter":
        actual = float(parameter_element(state, args[0]).get("value"))
        if abs(actual - float(args[1])) > 1e-4:
            print("%s is %g, expected %s" % (args[0], actual, args[1]))
            return 1
        return 0

    if command == "set-parameter":
        parameter_element(state, args[0]).set("value", args[1])
        filter_state.set("val", encode_block(wrap_xml(state)))
        tree.write(path, encoding="UTF-8", xml_declaration=True)
        return 0

    raise ValueError("unknown command " + command)


if __name__ == "__main__":
    sys.exit(main())
