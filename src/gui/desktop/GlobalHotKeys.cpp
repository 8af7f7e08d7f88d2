// Grabs are made with NumLock and CapsLock in every state, since X11 counts
// them as modifiers; events are matched without them.
#include "gui/desktop/GlobalHotKeys.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>

#include "core/desktop/HotKeyNames.h"

namespace trawlix {
namespace {

// The 0 entry must stay: Register judges a refusal by that mask alone.
constexpr unsigned kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                   XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Has to contain each bit X11Modifiers can set, or such a grab would never match. Ctrl with
// NumLock on arrives as 0x14, and masking leaves 0x04, which equals the stored modifiers.
constexpr unsigned kMatchedMask =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

xcb_connection_t* Connection() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// Takes the first screen of the connection, so grabs and releases refer to the same root window.
xcb_window_t RootWindow(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

unsigned X11Modifiers(int modifiers) {
  unsigned mask = 0;
  if (modifiers & kHotKeyAlt) mask |= XCB_MOD_MASK_1;
  if (modifiers & kHotKeyCtrl) mask |= XCB_MOD_MASK_CONTROL;
  if (modifiers & kHotKeyShift) mask |= XCB_MOD_MASK_SHIFT;
  if (modifiers & kHotKeyWin) mask |= XCB_MOD_MASK_4;
  return mask;
}

// The first key code whose unshifted symbol is `keySym`.
unsigned KeyCodeOf(xcb_connection_t* connection, unsigned keySym) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const int first = setup->min_keycode;
  const int count = setup->max_keycode - setup->min_keycode + 1;
  // The server is asked at each registration, so a new grab follows the current keyboard layout,
  // while grabs already made keep their old key codes.
  xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
      connection,
      xcb_get_keyboard_mapping(connection, static_cast<xcb_keycode_t>(first),
                               static_cast<uint8_t>(count)),
      nullptr);
  if (!reply) return 0;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
  // The symbols form one flat table with perCode entries for each key. With a first code of 8 and
  // 7 symbols per key, index 30 starts at entry 210 and stands for key code 38.
  const int perCode = reply->keysyms_per_keycode;
  unsigned found = 0;
  // Two passes let a key that gives the symbol unshifted win over a lower key code that has it
  // only in another column.
  for (int pass = 0; pass < 2 && !found; ++pass) {
    // First the unshifted column, then any column.
    for (int code = 0; code < count && !found; ++code) {
      for (int column = 0; column < (pass == 0 ? 1 : perCode); ++column) {
        if (symbols[code * perCode + column] == keySym) {
          found = static_cast<unsigned>(first + code);
          break;
        }
      }
    }
  }
  // The symbols lie inside the reply, so it is freed only after the search.
  std::free(reply);
  return found;
}

struct NamedSym {
  int Code;
  unsigned Sym;
};
constexpr NamedSym kKeySyms[] = {
    {8, 0xff08},   {9, 0xff09},   {12, 0xff0b},  {13, 0xff0d},      {19, 0xff13},  {20, 0xffe5},
    {27, 0xff1b},  {32, 0x0020},  {33, 0xff55},  {34, 0xff56},      {35, 0xff57},  {36, 0xff50},
    {37, 0xff51},  {38, 0xff52},  {39, 0xff53},  {40, 0xff54},      {42, 0xff61},  {44, 0xff61},
    {45, 0xff63},  {46, 0xffff},  {106, 0xffaa}, {107, 0xffab},     {108, 0xffac}, {109, 0xffad},
    {110, 0xffae}, {111, 0xffaf}, {144, 0xff7f}, {145, 0xff14},     {186, 0x003b}, {187, 0x003d},
    {188, 0x002c}, {189, 0x002d}, {190, 0x002e}, {191, 0x002f},     {192, 0x0060}, {219, 0x005b},
    {220, 0x005c}, {221, 0x005d}, {222, 0x0027}, {170, 0x1008ff1b},  // XF86Search
};

}  // namespace

unsigned KeySymOfVirtualKey(int virtualKey) {
  // Letters map to their lower-case symbols because KeyCodeOf looks in the unshifted column first:
  // 'A' (65) becomes 97.
  if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<unsigned>(virtualKey - 'A' + 'a');
  if (virtualKey >= '0' && virtualKey <= '9') return static_cast<unsigned>(virtualKey);
  if (virtualKey >= 96 && virtualKey <= 105) return 0xffb0u + (virtualKey - 96);    // keypad digits
  if (virtualKey >= 112 && virtualKey <= 123) return 0xffbeu + (virtualKey - 112);  // F1..F12
  for (const NamedSym& key : kKeySyms)
    if (key.Code == virtualKey) return key.Sym;
  return 0;
}

GlobalHotKeys::GlobalHotKeys(QObject* parent) : QObject(parent) {
  if (IsAvailable()) qApp->installNativeEventFilter(this);
}

GlobalHotKeys::~GlobalHotKeys() {
  // The application object may already be gone when this destructor runs, hence the test.
  if (qApp) qApp->removeNativeEventFilter(this);
  for (const auto& [id, grab] : grabs_)
    Release(grab);
  if (xcb_connection_t* connection = Connection()) xcb_flush(connection);
}

bool GlobalHotKeys::IsAvailable() {
  return QGuiApplication::platformName() == QLatin1String("xcb") && Connection() != nullptr;
}

bool GlobalHotKeys::Register(int id, int modifiers, int virtualKey) {
  // The old grab goes first, so a registration that fails below leaves this id with no hot key at
  // all.
  Unregister(id);
  xcb_connection_t* connection = IsAvailable() ? Connection() : nullptr;
  if (!connection) return false;
  const unsigned keySym = KeySymOfVirtualKey(virtualKey);
  const unsigned keyCode = keySym ? KeyCodeOf(connection, keySym) : 0;
  if (!keyCode) return false;
  const Grab grab{keyCode, X11Modifiers(modifiers)};
  const xcb_window_t root = RootWindow(connection);
  bool refused = false;
  // Each checked request waits for the server's answer, so a conflict is known before Register
  // returns. A refusal of a variant with a lock bit is tolerated: the hot key then works only in
  // the lock states that were granted.
  for (const unsigned lock : kLockMasks) {
    const xcb_void_cookie_t cookie = xcb_grab_key_checked(
        connection, 0, root, static_cast<uint16_t>(grab.Modifiers | lock),
        static_cast<xcb_keycode_t>(keyCode), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
      std::free(error);
      refused = refused || lock == 0;
    }
  }
  if (refused) {
    // Gives back the lock variants that were granted before or after the refusal.
    Release(grab);
    xcb_flush(connection);
    return false;
  }
  grabs_[id] = grab;
  return true;
}

void GlobalHotKeys::Unregister(int id) {
  const auto found = grabs_.find(id);
  if (found == grabs_.end()) return;
  // Copied because erasing the entry ends the iterator. The entry must be gone before the search
  // below, or it would find itself and keep the grab.
  const Grab grab = found->second;
  grabs_.erase(found);
  // Another id may hold the same combination; its grab stays.
  for (const auto& [other, held] : grabs_)
    if (held.KeyCode == grab.KeyCode && held.Modifiers == grab.Modifiers) return;
  Release(grab);
  if (xcb_connection_t* connection = Connection()) xcb_flush(connection);
}

// Only queues the ungrab requests and leaves grabs_ alone: callers flush the connection, and the
// destructor can call this while walking the map.
void GlobalHotKeys::Release(const Grab& grab) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  const xcb_window_t root = RootWindow(connection);
  for (const unsigned lock : kLockMasks)
    xcb_ungrab_key(connection, static_cast<xcb_keycode_t>(grab.KeyCode), root,
                   static_cast<uint16_t>(grab.Modifiers | lock));
}

bool GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  // The top bit marks events sent by another client, so it is cleared before the type is compared:
  // 0x82 counts as 2, a key press.
  if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
  auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
  const unsigned state = key->state & kMatchedMask;
  // Ids are tried in ascending order and the first match ends the search, so of two ids with the
  // same combination only the lower one is announced. Returning right after the signal also means
  // a handler may unregister the id without upsetting this loop.
  for (const auto& [id, grab] : grabs_) {
    if (grab.KeyCode == key->detail && grab.Modifiers == state) {
      emit Pressed(id);
      return true;
    }
  }
  return false;
}

}  // namespace trawlix
