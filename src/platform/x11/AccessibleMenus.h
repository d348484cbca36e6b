#pragma once
#include <map>
#include <string>

namespace lumivox::x11 {

// The menus of another program, reached through its accessibility objects
// (AT-SPI on the session bus): the items named by their menu paths are found
// once and kept, so a command later costs one call.
//
// A menu path is the names of the menu items from the top down, each after a
// dot: ".File.Save". Menus that open a submenu count as menu items, as the
// toolkits report them as menus.
class AccessibleMenus {
public:
  AccessibleMenus() = default;
  ~AccessibleMenus();
  AccessibleMenus(const AccessibleMenus&) = delete;
  AccessibleMenus& operator=(const AccessibleMenus&) = delete;

  // Forgets the items found before, then walks the menus of the program
  // with process Pid and keeps the item of each path that Commands (menu
  // path -> command name) names, under its command name. Waits up to LimitMs
  // for the program to appear on the accessibility bus. False, with the
  // reason in error(), when it cannot be reached; a path that is not found
  // is only left out.
  bool build(int Pid, const std::map<std::string, std::string>& Commands, int LimitMs);
  // Runs the item's default action (a click); false when no item of that
  // command was found or the program refused it.
  bool invoke(const std::string& Command);
  bool has(const std::string& Command) const { return m_items.count(Command) != 0; }
  std::size_t size() const { return m_items.size(); }
  void clear();
  const std::string& error() const { return m_error; }

private:
  std::map<std::string, void*> m_items; // command name -> a held AtspiAccessible
  std::string m_error;
};

} // namespace lumivox::x11
