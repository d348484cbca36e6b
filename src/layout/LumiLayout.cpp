/*
 * Finds, counts and inserts the repeated elements behind the typed collections, and opens a
 * document as a layout by checking its root.
 */
#include "layout/LumiLayout.h"

#include <string>

namespace lumivox {

xml::Node TypedNode::item(const char* tag, int position) const
{
  // The list is collected afresh on each call, so positions follow the document's current content;
  // a loop over all positions collects it every time.
  std::vector<xml::Node> items = FNode.childElements(tag);
  if (position < 0 || static_cast<std::size_t>(position) >= items.size())
    throw xml::XmlError("List index out of bounds (" + std::to_string(position) + ")");
  return items[static_cast<std::size_t>(position)];
}

int TypedNode::itemCount(const char* tag) const
{
  return static_cast<int>(FNode.childElements(tag).size());
}

xml::Node TypedNode::insertItem(const char* tag, int position)
{
  std::size_t at = position < 0 ? 0 : static_cast<std::size_t>(position);
  return FNode.insertChild(at, tag);
}

} // namespace lumivox

std::shared_ptr<TXMLLumiLayoutType> GetLumiLayout(lumivox::xml::Document& Doc)
{
  lumivox::xml::Node root = Doc.root();
  if (!root)
    root = Doc.createRoot("LumiLayout");
  // A root just created above passes this test.
  if (root.name() != "LumiLayout")
    return nullptr;
  return std::make_shared<TXMLLumiLayoutType>(root);
}
