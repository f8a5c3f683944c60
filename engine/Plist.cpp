/*
 * Turns property-list XML into a flat dictionary and back with pugixml. Reading runs from the
 * file's bytes through parsePlist, which hands each value to scalarText; writing builds a document
 * in memory and passes its text on for an atomic write. Scalar kinds are not kept: an integer is
 * read as text and written back as a string element. A reader that fails gives nullopt, whether
 * the file could not be read or its contents were rejected.
 */
#include "engine/Plist.h"

#include <pugixml.hpp>

#include <sstream>

#include "engine/Files.h"

namespace engine {

namespace {

// The element's name decides where the text comes from. Any other element, such as a nested dict,
// gives nullopt, which makes parsePlist reject the whole document rather than drop one entry.
std::optional<std::string> scalarText(const pugi::xml_node& node)
{
    const std::string name = node.name();
    if (name == "string" || name == "integer" || name == "real" || name == "date") {
        // An empty element gives an empty string, not nullopt: the value is present.
        return std::string(node.child_value());
    }
    // Booleans carry no text of their own, so the element's name becomes the value.
    if (name == "true") {
        return std::string("true");
    }
    if (name == "false") {
        return std::string("false");
    }
    return std::nullopt;
}

} // namespace

std::optional<PlistDictionary> parsePlist(std::string_view xml)
{
    pugi::xml_document document;
    // The whitespace flag keeps text made only of spaces when it is its parent's sole child, so a
    // string of blanks survives. Indentation between elements is still dropped, which lets
    // next_sibling step from a key straight to its value.
    const pugi::xml_parse_result parsed = document.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!parsed) {
        return std::nullopt;
    }
    pugi::xml_node root = document.child("plist");
    // A document whose root is the dict itself, with no plist element around it, is accepted too.
    pugi::xml_node dict = root ? root.child("dict") : document.child("dict");
    if (!dict) {
        return std::nullopt;
    }
    PlistDictionary dictionary;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        if (!value || std::string(value.name()) == "key") {
            return std::nullopt; // a key without a value: the file is broken
        }
        if (std::string(value.name()) == "array") {
            std::vector<std::string> items;
            for (pugi::xml_node item = value.first_child(); item; item = item.next_sibling()) {
                if (item.type() != pugi::node_element) {
                    continue;
                }
                auto text = scalarText(item);
                if (!text) {
                    return std::nullopt;
                }
                items.push_back(std::move(*text));
            }
            // Assignment through the index means that when a key is repeated, the last value wins.
            dictionary[key.child_value()] = std::move(items);
            continue;
        }
        auto text = scalarText(value);
        if (!text) {
            return std::nullopt;
        }
        dictionary[key.child_value()] = std::move(*text);
    }
    return dictionary;
}

std::string serializePlist(const PlistDictionary& dictionary)
{
    pugi::xml_document document;
    // Nodes are saved in the order they are appended, so the declaration and the doctype must come
    // before the plist element.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node doctype = document.append_child(pugi::node_doctype);
    doctype.set_value(
        "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    pugi::xml_node dict = plist.append_child("dict");
    // The map iterates in key order, so equal dictionaries give identical text.
    for (const auto& [key, value] : dictionary) {
        dict.append_child("key").text().set(key.c_str());
        if (const auto* text = std::get_if<std::string>(&value)) {
            dict.append_child("string").text().set(text->c_str());
        } else {
            // The variant has two alternatives, so a value that is not a string must be the array
            // and std::get cannot throw.
            pugi::xml_node array = dict.append_child("array");
            for (const std::string& item : std::get<std::vector<std::string>>(value)) {
                array.append_child("string").text().set(item.c_str());
            }
        }
    }
    std::ostringstream out;
    document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

std::optional<PlistDictionary> readPlistFile(const std::string& path)
{
    const auto contents = Files::readWhole(path);
    if (!contents) {
        return std::nullopt;
    }
    return parsePlist(*contents);
}

bool writePlistFile(const std::string& path, const PlistDictionary& dictionary)
{
    return Files::writeAtomically(path, serializePlist(dictionary));
}

std::optional<std::string> plistString(const PlistDictionary& dictionary, const std::string& key)
{
    auto found = dictionary.find(key);
    if (found == dictionary.end()) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&found->second)) {
        return *text;
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> plistArray(const PlistDictionary& dictionary, const std::string& key)
{
    auto found = dictionary.find(key);
    if (found == dictionary.end()) {
        return std::nullopt;
    }
    if (const auto* items = std::get_if<std::vector<std::string>>(&found->second)) {
        return *items;
    }
    return std::nullopt;
}

} // namespace engine
