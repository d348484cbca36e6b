#pragma once
#include <libxml/parser.h>

namespace lumivox::xml {

// No file the program reads needs an entity of its own, and an internal one
// can be expanded without bound inside an attribute value: a parse with this
// guard stops at the first entity declaration, before anything is expanded,
// and sets *declared.
inline void refuseEntityDeclarations(xmlParserCtxtPtr ctxt, bool* declared)
{
  *declared = false;
  ctxt->_private = declared;
  if (!ctxt->sax)
    return;
  ctxt->sax->entityDecl = [](void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*,
                             xmlChar*) {
    auto* c = static_cast<xmlParserCtxtPtr>(ctx);
    *static_cast<bool*>(c->_private) = true;
    xmlStopParser(c);
  };
}

} // namespace lumivox::xml
