// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quillane {

class CodePage;
class EntryList;
class Feedback;

// Appends the translated units of an XLIFF 1.2 or 2.0 file to `list` in file order, read with
// libxml2's streaming reader (a unit at a time; any declared encoding). The ID is the unit's
// resname (1.2) or name (2.0), else its id; the text is its target's content, converted into
// the table code page. Units without a target or with an empty one give nothing, and so do, in
// 1.2, units with translate="no" and targets whose state says they still need translating,
// and, in 2.0, units with a segment in the state "initial". A DTD is never loaded and none of
// its entities is expanded. Throws Failure when the XML is not well-formed (naming the line),
// when the first element is not <xliff>, when a target holds an element, or when a unit uses
// an entity.
void readXliffFile(const std::string& path, EntryList& list, const CodePage& codePage, Feedback& feedback);

}  // namespace quillane
