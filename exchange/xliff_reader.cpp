// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/xliff_reader.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <optional>
#include <string_view>

#include "exchange/entry_encoder.h"
#include "files/str_file.h"
#include "platform/failure.h"
#include "platform/feedback.h"

namespace quillane {

namespace {

// Target states of XLIFF 1.2 that say the text still waits for a translator.
constexpr std::array<std::string_view, 4> kUntranslatedStates = {"new", "needs-translation",
                                                                 "needs-adaptation", "needs-l10n"};

// No network, no DTD loaded, no entity substituted: a reference to a declared entity reaches
// the reader as a node of its own, which a unit may not hold.
constexpr int kParseOptions = XML_PARSE_NONET;

std::string_view view(const xmlChar* text)
{
    return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

struct ReaderFree {
    void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

// One reading of a file: the reader, the first error its parser reported, and the namespace
// of the <xliff> element, whose elements alone are looked at.
class XliffReading {
public:
    XliffReading(const std::string& path, EntryEncoder& encoder, Feedback& feedback)
        : m_reader(xmlReaderForFile(path.c_str(), nullptr, kParseOptions)),
          m_encoder(encoder),
          m_feedback(feedback)
    {
        if (!m_reader) {
            throw openFailure(path, errno);
        }
        xmlTextReaderSetStructuredErrorHandler(m_reader.get(), &XliffReading::onError, this);
    }

    void readAll()
    {
        if (!nextElement()) {
            throw notXliffFailure("");
        }
        if (localName() != "xliff") {
            throw notXliffFailure(localName());
        }
        m_namespace = view(xmlTextReaderConstNamespaceUri(m_reader.get()));
        m_version2 = attribute("version").starts_with("2");
        while (read()) {
            if (isElement(m_version2 ? "unit" : "trans-unit")) {
                readUnit();
                m_feedback.yield();
            }
        }
    }

private:
    static void onError(void* self, xmlErrorPtr error)
    {
        auto& reading = *static_cast<XliffReading*>(self);
        if (error->level >= XML_ERR_ERROR && !reading.m_error) {
            reading.m_error.emplace(
                xmlSyntaxFailure(static_cast<std::size_t>(error->line),
                                 trimBlanks(view(reinterpret_cast<const xmlChar*>(error->message)))));
        }
    }

    // The next node; false at the end of the document.
    bool read()
    {
        const int result = xmlTextReaderRead(m_reader.get());
        if (result < 0 || m_error) {
            throw m_error.value_or(xmlSyntaxFailure(
                static_cast<std::size_t>(xmlTextReaderGetParserLineNumber(m_reader.get())), ""));
        }
        return result == 1;
    }

    bool nextElement()
    {
        while (read()) {
            if (nodeType() == XML_READER_TYPE_ELEMENT) {
                return true;
            }
        }
        return false;
    }

    int nodeType() const { return xmlTextReaderNodeType(m_reader.get()); }
    int depth() const { return xmlTextReaderDepth(m_reader.get()); }
    std::string_view localName() const { return view(xmlTextReaderConstLocalName(m_reader.get())); }

    bool isElement(std::string_view name) const
    {
        return nodeType() == XML_READER_TYPE_ELEMENT && localName() == name &&
               view(xmlTextReaderConstNamespaceUri(m_reader.get())) == m_namespace;
    }

    // The line of the node the reader stands on, or of the nearest node around it that knows its
    // line (an entity reference does not).
    std::size_t line() const
    {
        for (xmlNodePtr node = xmlTextReaderCurrentNode(m_reader.get()); node != nullptr;
             node = node->parent) {
            if (const long number = xmlGetLineNo(node); number > 0) {
                return static_cast<std::size_t>(number);
            }
        }
        return 0;
    }

    // The value of an attribute of the element the reader stands on, read piece by piece:
    // libxml2 would hand the whole value out with the entities it references expanded.
    std::string attribute(const char* name)
    {
        std::string value;
        if (xmlTextReaderMoveToAttribute(m_reader.get(), reinterpret_cast<const xmlChar*>(name)) != 1) {
            return value;
        }
        while (xmlTextReaderReadAttributeValue(m_reader.get()) == 1) {
            if (nodeType() == XML_READER_TYPE_ENTITY_REFERENCE) {
                throw entityReferenceFailure(line(), localName());
            }
            value += view(xmlTextReaderConstValue(m_reader.get()));
        }
        xmlTextReaderMoveToElement(m_reader.get());
        return value;
    }

    // Reads to the end of the element the reader stands on, calling `child` for each element
    // one level inside it.
    template <typename Child>
    void readChildren(Child&& child)
    {
        if (xmlTextReaderIsEmptyElement(m_reader.get()) != 0) {
            return;
        }
        const int inside = depth() + 1;
        while (read() && depth() >= inside) {
            if (nodeType() == XML_READER_TYPE_ENTITY_REFERENCE) {
                throw entityReferenceFailure(line(), localName());
            }
            if (depth() == inside && nodeType() == XML_READER_TYPE_ELEMENT) {
                child();
            }
        }
    }

    // The characters of the element the reader stands on, to its end; an element inside is
    // markup a table text cannot keep.
    std::string content()
    {
        std::string text;
        if (xmlTextReaderIsEmptyElement(m_reader.get()) != 0) {
            return text;
        }
        const int inside = depth() + 1;
        while (read() && depth() >= inside) {
            switch (nodeType()) {
                case XML_READER_TYPE_TEXT:
                case XML_READER_TYPE_CDATA:
                case XML_READER_TYPE_WHITESPACE:
                case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
                    text += view(xmlTextReaderConstValue(m_reader.get()));
                    break;
                case XML_READER_TYPE_ELEMENT:
                    throw inlineElementFailure(m_unit, localName());
                case XML_READER_TYPE_ENTITY_REFERENCE:
                    throw entityReferenceFailure(line(), localName());
                default:
                    break;  // comments and processing instructions hold no text
            }
        }
        return text;
    }

    void readUnit()
    {
        const std::string id = attribute("id");
        const std::string name = attribute(m_version2 ? "name" : "resname");
        m_unit = name.empty() ? id : name;
        std::optional<std::string> text = m_version2 ? unitText2() : unitText12();
        if (text && !text->empty()) {
            m_encoder.append(m_unit, *text);
        }
    }

    // A trans-unit's target, unless the unit is not to be translated or its target is not
    // translated yet. Targets deeper inside (alternatives) are not the unit's.
    std::optional<std::string> unitText12()
    {
        const bool translatable = attribute("translate") != "no";
        std::optional<std::string> text;
        readChildren([&] {
            if (isElement("target")) {
                const std::string state = attribute("state");
                std::string target = content();
                if (std::find(kUntranslatedStates.begin(), kUntranslatedStates.end(), state) ==
                    kUntranslatedStates.end()) {
                    text = std::move(target);
                }
            }
        });
        return translatable ? text : std::nullopt;
    }

    // A unit's segments' targets one after another, with the ignorable parts between them
    // (their target, else their source). Nothing when a segment has no target or is in its
    // initial state: a part of a text is never taken for the whole.
    std::optional<std::string> unitText2()
    {
        std::string text;
        bool complete = true;
        readChildren([&] {
            const bool segment = isElement("segment");
            if (!segment && !isElement("ignorable")) {
                return;
            }
            if (segment && attribute("state") == "initial") {
                complete = false;
            }
            std::optional<std::string> source;
            std::optional<std::string> target;
            readChildren([&] {
                if (isElement("source")) {
                    source = content();
                } else if (isElement("target")) {
                    target = content();
                }
            });
            if (target) {
                text += *target;
            } else if (!segment && source) {
                text += *source;
            } else if (segment) {
                complete = false;
            }
        });
        return complete ? std::optional(std::move(text)) : std::nullopt;
    }

    std::unique_ptr<xmlTextReader, ReaderFree> m_reader;
    EntryEncoder& m_encoder;
    Feedback& m_feedback;
    std::optional<Failure> m_error;
    std::string m_namespace;
    bool m_version2 = false;
    std::string m_unit;  // the ID of the unit being read, for failures
};

}  // namespace

void readXliffFile(const std::string& path, EntryList& list, const CodePage& codePage, Feedback& feedback)
{
    xmlInitParser();
    EntryEncoder encoder(codePage, list);
    XliffReading(path, encoder, feedback).readAll();
}

}  // namespace quillane
