/*
 * Finds menu items of another process over AT-SPI and clicks them by command name. build connects
 * to the accessibility bus, waits for the process to appear there, then walks its object tree
 * once, matching the names on the way down against the wanted paths. The matches stay in m_items
 * as held references, which invoke looks up and clear gives back. build has to run before invoke
 * can find anything.
 */
#include "platform/x11/AccessibleMenus.h"

#include <atspi/atspi.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace lumivox::x11 {

namespace {

// A program with a huge accessible tree (a spreadsheet's cells) must not
// hold the grid for long: the walk gives up after this many objects.
constexpr int MostObjectsWalked = 20000;

// The bus is there when its address is in the environment or a file named bus lies in the runtime
// directory. The error_code form of exists keeps an unreadable directory from throwing.
bool sessionBusThere()
{
  if (const char* Address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); Address && *Address)
    return true;
  const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code Ec;
  return Runtime && std::filesystem::exists(std::filesystem::path(Runtime) / "bus", Ec);
}

bool startAtspi(std::string& Error)
{
  // -1 means not tried yet, 0 failed, 1 ready. A missing session bus leaves it at -1, so a later
  // call looks again, while a failed atspi_init is remembered and not repeated.
  static int Started = -1;
  if (Started < 0) {
    if (!sessionBusThere()) {
      Error = "no session bus: the program's menus cannot be reached";
      return false;
    }
    Started = atspi_init() <= 1 ? 1 : 0; // 1: set up already
    // An outside program that does not answer must not hold the grid.
    atspi_set_timeout(2000, 15000);
  }
  if (Started == 0)
    Error = "the accessibility bus cannot be reached: the program's menus cannot be used";
  return Started == 1;
}

bool isMenuRole(AtspiRole Role)
{
  return Role == ATSPI_ROLE_MENU_ITEM || Role == ATSPI_ROLE_MENU ||
         Role == ATSPI_ROLE_CHECK_MENU_ITEM || Role == ATSPI_ROLE_RADIO_MENU_ITEM;
}

// Returns a reference the caller must release, or null when no application on the desktop has this
// process id. Applications that do not match are released at once, and one whose id cannot be read
// is passed over.
AtspiAccessible* applicationOf(int Pid)
{
  AtspiAccessible* Desktop = atspi_get_desktop(0);
  if (!Desktop)
    return nullptr;
  AtspiAccessible* Found = nullptr;
  const gint Count = atspi_accessible_get_child_count(Desktop, nullptr);
  for (gint I = 0; I < Count && !Found; ++I) {
    AtspiAccessible* App = atspi_accessible_get_child_at_index(Desktop, I, nullptr);
    if (!App)
      continue;
    GError* Error = nullptr;
    const guint AppPid = atspi_accessible_get_process_id(App, &Error);
    if (!Error && static_cast<int>(AppPid) == Pid)
      Found = App;
    else
      g_object_unref(App);
    g_clear_error(&Error);
  }
  g_object_unref(Desktop);
  return Found;
}

// A depth-first search that ends when each wanted path is found or the object limit is reached.
// Objects counts over the whole walk, not per branch.
struct Walk {
  std::map<std::string, std::string> Remaining; // path -> command
  std::map<std::string, void*>& Items;
  int Objects = 0;

  // Only menu roles add to the path; other objects hand their parent's path on. The application
  // and its menu bar leave it empty, the menu File makes it .File, and the item Save below makes
  // it .File.Save.
  void step(AtspiAccessible* Object, const std::string& ParentPath)
  {
    if (Remaining.empty() || ++Objects > MostObjectsWalked)
      return;
    std::string Path = ParentPath;
    GError* Error = nullptr;
    const AtspiRole Role = atspi_accessible_get_role(Object, &Error);
    if (!Error && isMenuRole(Role)) {
      gchar* Name = atspi_accessible_get_name(Object, &Error);
      if (!Error && Name) {
        Path = ParentPath + "." + Name;
        if (auto At = Remaining.find(Path); At != Remaining.end()) {
          Items.emplace(At->second, g_object_ref(Object));
          // Erasing the path means the first object found for it wins, and it lets the walk stop
          // early once nothing remains.
          Remaining.erase(At);
        }
      } else
        Path.clear(); // an item without a name: its items start afresh
      g_free(Name);
    }
    // GLib wants an empty error before the next call that may set it, so a failed role or name is
    // cleared here and the object's children are still visited.
    g_clear_error(&Error);
    const gint Count = atspi_accessible_get_child_count(Object, &Error);
    if (Error) {
      g_clear_error(&Error);
      return;
    }
    for (gint I = 0; I < Count && !Remaining.empty(); ++I) {
      AtspiAccessible* Child = atspi_accessible_get_child_at_index(Object, I, &Error);
      g_clear_error(&Error);
      if (!Child)
        continue;
      step(Child, Path);
      g_object_unref(Child);
    }
  }
};

} // namespace

AccessibleMenus::~AccessibleMenus()
{
  clear();
}

// Gives back the reference held for each item. build calls it first, so items of an earlier
// program do not linger.
void AccessibleMenus::clear()
{
  for (auto& [Command, Object] : m_items)
    g_object_unref(static_cast<AtspiAccessible*>(Object));
  m_items.clear();
}

bool AccessibleMenus::build(int Pid, const std::map<std::string, std::string>& Commands,
                            int LimitMs)
{
  clear();
  m_error.clear();
  if (Pid <= 0) {
    m_error = "no program to reach";
    return false;
  }
  if (!startAtspi(m_error))
    return false;
  // A program registers its accessibility objects a moment after its
  // window shows.
  const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(LimitMs);
  // Looked up once before the clock is checked, so a limit of 0 still finds a program that is
  // already registered; after that it is tried every 100 ms.
  AtspiAccessible* App = applicationOf(Pid);
  while (!App && std::chrono::steady_clock::now() < Until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    App = applicationOf(Pid);
  }
  if (!App) {
    m_error = "the program does not show its menus on the accessibility bus";
    return false;
  }
  // Each path keeps the first command that names it.
  std::map<std::string, std::string> Paths;
  for (const auto& [Path, Command] : Commands)
    Paths.emplace(Path, Command);
  Walk W{Paths, m_items};
  W.step(App, {});
  g_object_unref(App);
  return true;
}

bool AccessibleMenus::invoke(const std::string& Command)
{
  const auto At = m_items.find(Command);
  if (At == m_items.end()) {
    m_error = "no menu item for \"" + Command + "\"";
    return false;
  }
  auto* Object = static_cast<AtspiAccessible*>(At->second);
  // The interface comes as a reference of its own, released below; the item itself stays held in
  // m_items for the next call.
  AtspiAction* Action = atspi_accessible_get_action_iface(Object);
  if (!Action) {
    m_error = "the menu item of \"" + Command + "\" cannot be clicked";
    return false;
  }
  GError* Error = nullptr;
  const gboolean Done = atspi_action_do_action(Action, 0, &Error);
  if (Error) {
    m_error = std::string("the menu item of \"") + Command + "\" refused: " + Error->message;
    g_clear_error(&Error);
  }
  g_object_unref(Action);
  return Done && m_error.empty();
}

} // namespace lumivox::x11
