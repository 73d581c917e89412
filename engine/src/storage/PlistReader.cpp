// XML property lists through tinyxml2; tinyxml2 bounds the nesting depth, so the
// recursion here is bounded too.
#include "storage/PlistReader.h"

#include "storage/NumberText.h"

#include <tinyxml2.h>

#include <cstring>

namespace kite {

namespace {

// Parses the whole text into a tinyxml2 document, checks that a plist root starts with a dict,
// then converts the tree depth first into nested values. Each container reads its children through
// readValue, which picks a reader by element name. The readers share one error slot: the innermost
// failure fills it through fail and the callers pass the empty result up, so a failed conversion
// yields no partial map.
std::string textOf(const tinyxml2::XMLElement& element) {
    // GetText gives null for an element without leading text, such as an empty string element;
    // building a std::string from null is undefined.
    const char* text = element.GetText();
    return text ? text : "";
}

bool named(const tinyxml2::XMLElement& element, const char* name) {
    return std::strcmp(element.Name(), name) == 0;
}

} // namespace

FileResult<ValueMap> PlistReader::readDictionary(const std::string& text, const std::string& path) {
    FileResult<ValueMap> result;
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        result.error = "FileUtils: malformed property list '" + path + "', line " +
                       std::to_string(document.ErrorLineNum()) + ": " + document.ErrorStr();
        return result;
    }
    PlistReader reader(path);
    const tinyxml2::XMLElement* root = document.RootElement();
    // Just the first child element counts; further children of the root are not looked at.
    const tinyxml2::XMLElement* dict = root ? root->FirstChildElement() : nullptr;
    if (!root || !named(*root, "plist"))
        reader.fail(root ? root->GetLineNum() : 1, "the root element is not <plist>");
    else if (!dict || !named(*dict, "dict"))
        reader.fail(dict ? dict->GetLineNum() : root->GetLineNum(), "<plist> does not hold a <dict>");
    else if (auto value = reader.readDict(*dict))
        result.value = value->asValueMap();
    // Empty when the conversion succeeded, since fail is what fills m_error.
    result.error = reader.m_error;
    return result;
}

std::optional<Value> PlistReader::readValue(const tinyxml2::XMLElement& element) {
    if (named(element, "dict"))
        return readDict(element);
    if (named(element, "array"))
        return readArray(element);
    if (named(element, "integer"))
        return readInteger(element);
    if (named(element, "real"))
        return readReal(element);
    if (named(element, "true"))
        return Value(true);
    if (named(element, "false"))
        return Value(false);
    // Dates and data stay as the text in the file; the base64 of a data element is not decoded.
    if (named(element, "string") || named(element, "date") || named(element, "data"))
        return Value(textOf(element));
    return fail(element.GetLineNum(), std::string("unknown element <") + element.Name() + ">");
}

std::optional<Value> PlistReader::readDict(const tinyxml2::XMLElement& element) {
    ValueMap map;
    for (auto* keyElement = element.FirstChildElement(); keyElement;
         keyElement = keyElement->NextSiblingElement()) {
        if (!named(*keyElement, "key"))
            return fail(keyElement->GetLineNum(),
                        std::string("expected <key> in <dict>, found <") + keyElement->Name() + ">");
        std::string key = textOf(*keyElement);
        // Keys and values are siblings, so two keys in a row mean that the first has no value.
        const tinyxml2::XMLElement* valueElement = keyElement->NextSiblingElement();
        if (!valueElement || named(*valueElement, "key"))
            return fail(keyElement->GetLineNum(), "key '" + key + "' has no value");
        // Checked explicitly because emplace would silently keep the earlier entry.
        if (map.count(key))
            return fail(keyElement->GetLineNum(), "duplicate key '" + key + "'");
        std::optional<Value> value = readValue(*valueElement);
        if (!value)
            return std::nullopt;
        map.emplace(std::move(key), std::move(*value));
        // Steps onto the value so that the loop's own advance lands on the next key: with key a,
        // integer 1, key b, the second pass starts at b.
        keyElement = valueElement;
    }
    return Value(std::move(map));
}

std::optional<Value> PlistReader::readArray(const tinyxml2::XMLElement& element) {
    ValueVector items;
    for (auto* item = element.FirstChildElement(); item; item = item->NextSiblingElement()) {
        std::optional<Value> value = readValue(*item);
        if (!value)
            return std::nullopt;
        items.push_back(std::move(*value));
    }
    return Value(std::move(items));
}

std::optional<Value> PlistReader::readInteger(const tinyxml2::XMLElement& element) {
    std::string text = textOf(element);
    // Blanks around the digits are allowed, inside they are not: ' 42 ' gives 42, while '4 2',
    // '1.0' and an empty element fail.
    if (auto number = numbertext::parseLongLong(numbertext::trimBlanks(text)))
        return Value(*number);
    return fail(element.GetLineNum(), "<integer> '" + text + "' is not an integer");
}

std::optional<Value> PlistReader::readReal(const tinyxml2::XMLElement& element) {
    std::string text = textOf(element);
    // Accepts exponents, so '1e3' gives 1000.
    if (auto number = numbertext::parseDouble(numbertext::trimBlanks(text)))
        return Value(*number);
    return fail(element.GetLineNum(), "<real> '" + text + "' is not a number");
}

std::nullopt_t PlistReader::fail(int line, const std::string& message) {
    if (m_error.empty())
        m_error = "FileUtils: malformed property list '" + m_path + "', line " + std::to_string(line) + ": " +
                  message;
    return std::nullopt;
}

} // namespace kite
