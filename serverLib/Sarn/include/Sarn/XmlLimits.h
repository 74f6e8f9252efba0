#pragma once
// What every reader of XML from outside holds to: the classifier set's reader here and the
// console's (settings copies, shared saved views, the clipboard). A document type declaration
// is refused, as its entities could expand a few kilobytes into gigabytes; elements nest at most
// XML_MAX_DEPTH levels (our deepest files nest a handful), as walks over a tree recurse once per
// level; entities expand at most XML_ENTITY_EXPANSION_LIMIT times. The messages are the ones
// either reader gives for a refused document.

namespace sarn {

constexpr int XML_MAX_DEPTH = 64;
// Our files define no entities; a handful of expansions is plenty and stops expansion bombs.
constexpr unsigned XML_ENTITY_EXPANSION_LIMIT = 100;

constexpr char16_t XML_DOCTYPE_REFUSED[] = u"a document type declaration is not accepted";
constexpr char16_t XML_TOO_DEEP[] = u"elements nest deeper than 64 levels";
static_assert(XML_MAX_DEPTH == 64, "XML_TOO_DEEP names the limit");

}  // namespace sarn
