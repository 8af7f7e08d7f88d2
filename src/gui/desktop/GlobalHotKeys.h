// System-wide hot keys as key grabs on the X11 root window. Where the session
// is not X11 (Wayland, the offscreen platform) every registration fails, and
// the settings show the custom hot key as not available.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <map>
#include <vector>

namespace trawlix {

class GlobalHotKeys : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  explicit GlobalHotKeys(QObject* parent = nullptr);
  ~GlobalHotKeys() override;  // releases every grab

  // True when the session can grab keys at all.
  static bool IsAvailable();

  // Grabs `virtualKey` with `modifiers` (HotKeyModifier bits) under `id`,
  // replacing that id's earlier grab. False when the key has no key code on
  // this keyboard or another program holds the combination.
  bool Register(int id, int modifiers, int virtualKey);
  void Unregister(int id);
  bool IsRegistered(int id) const { return grabs_.count(id) != 0; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 signals:
  void Pressed(int id);

 private:
  struct Grab {
    unsigned KeyCode = 0;
    unsigned Modifiers = 0;  // X11 modifier mask
  };
  void Release(const Grab& grab);

  std::map<int, Grab> grabs_;
};

// The X11 key symbol of a virtual-key code; 0 when there is none.
unsigned KeySymOfVirtualKey(int virtualKey);

}  // namespace trawlix
