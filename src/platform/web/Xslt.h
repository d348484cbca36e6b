#pragma once
#include "platform/web/PageLoader.h"

#include <functional>
#include <string>

namespace lumivox::web {

struct XsltResult {
  bool styled = false; // the document names an XSL stylesheet
  bool ok = false;     // and it was applied
  std::string output;  // the transformed page, UTF-8
  std::string message; // why it failed, for the user
};

// Applies the XSL stylesheet an XML page names (<?xml-stylesheet
// type="text/xsl" href="..."?>), fetched through FetchSheet. Neither the
// page nor the stylesheet loads anything from the network, reads a DTD or
// expands entities, and the stylesheet may not write files, make folders or
// read other documents.
XsltResult applyXmlStylesheet(const std::string& XmlBytes, const std::string& PageUrl,
                              const std::function<Resource(const std::string&)>& FetchSheet);

// True when the bytes look like an XML document rather than HTML.
bool looksLikeXml(const std::string& Bytes, const std::string& ContentType);

} // namespace lumivox::web
