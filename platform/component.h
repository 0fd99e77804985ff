// Components and containers: every control and window of the game is an
// MComponent; every window, and every group of controls that behaves like a window
// inside another, is an MContainer stacked by the desktop.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/geometry.h"

enum EEventType : int32_t {
  EVENT_NONE = 0,
  EVENT_LEFT_CLICK = 1,
  EVENT_RIGHT_CLICK = 2,
  EVENT_KEY = 3,
  EVENT_PAINTED = 4,
  EVENT_ACTIVATED = 5,
  EVENT_DEACTIVATED = 6,
  EVENT_TICK = 7,
  EVENT_COMMAND = 8,
};

struct MEvent {
  int32_t type = 0;
  int32_t code = 0;
  int32_t tick = 0;
  int32_t x = 0;
  int32_t y = 0;
};

constexpr uint32_t kCommandIdMask = 0x0FFF;
constexpr uint32_t kNestedContainerMark = 0xF000;

// Container flag bits used by the library; other bits are free for derived classes.
enum EContainerFlag : uint32_t {
  CONTAINER_TOP = 0x0001,
  CONTAINER_SHOWN = 0x0002,
  CONTAINER_NO_REDRAW_ON_CLOSE = 0x0800,
  CONTAINER_DELETE_ON_CLOSE = 0x1000,
  CONTAINER_MODAL = 0x2000,
  CONTAINER_ALWAYS_ON_TOP = 0x4000,
  CONTAINER_NO_RAISE = 0x8000,
};

class MContainer;
struct MDrawingState;

class MComponent {
 public:
  MComponent();
  MComponent(uint32_t id, const MRect& rect);
  MComponent(uint32_t id, int32_t x, int32_t y, int32_t w, int32_t h);
  // A component still held by a container leaves it, so that no child list keeps a
  // pointer to a destroyed control.
  virtual ~MComponent();
  MComponent(const MComponent&) = delete;
  MComponent& operator=(const MComponent&) = delete;

  // Copies the id word and the rectangle; the copy belongs to no container.
  MComponent& pCopyFrom(const MComponent& other);
  void vSetRect(int32_t x, int32_t y, int32_t w, int32_t h);
  bool bIsNestedContainer() const { return (idWord & kNestedContainerMark) == kNestedContainerMark; }
  uint32_t iCommandId() const { return idWord & kCommandIdMask; }

  virtual bool bOnLeftButton(MEvent& event);
  virtual bool bOnRightButton(MEvent& event);
  virtual bool bOnKey(MEvent& event);
  virtual void vDraw();

  uint32_t idWord = 0;
  MRect rect;
  MContainer* parent = nullptr;
  MComponent* previous = nullptr;  // on the desktop stack: the window above
  MComponent* next = nullptr;      // on the desktop stack: the window below
};

class MContainer : public MComponent {
 public:
  MContainer();
  // Frees the clip, lets go of the children and leaves the desktop if still on it.
  ~MContainer() override;

  void vSetup(uint32_t id, uint32_t flags, int32_t x, int32_t y, int32_t w, int32_t h);
  void vSetClip(const MRect& r);
  void vAddChild(MComponent* component);
  void vRemoveChild(MComponent* component);
  void vSendCommand(MEvent& event);
  void vSetDrawingOrigin();
  bool bPostCommand(int32_t targetId, int32_t value, void* data);
  bool bFetchCommand(int32_t& sender, int32_t& value, void*& data);
  // The container's rectangle in screen coordinates.
  MRect pAbsoluteRect() const;

  bool bOnLeftButton(MEvent& event) override;
  bool bOnRightButton(MEvent& event) override;
  bool bOnKey(MEvent& event) override;
  void vDraw() override;
  virtual void vOpen();
  virtual void vClose();
  virtual int32_t iOnCommand(MEvent& event);
  virtual int32_t iOnIdle(MEvent& event);
  virtual int32_t iDrawSelf();

  uint32_t flags = 0;
  MPoint origin;
  MPoint secondPoint;
  MPoint sizePoint;
  std::unique_ptr<MRect> clip;  // limits the next drawing only
  MComponent* firstChild = nullptr;
  MComponent* lastChild = nullptr;
  // Link of the desktop's list of closed windows whose deletion waits until event
  // dispatch has left them.
  MContainer* nextPendingDelete = nullptr;
};

// The nested container a component is, or nullptr (bits 12-15 of the id word mark
// one).
MContainer* pAsNestedContainer(MComponent* component);

// Saves the drawing state and restores it when the scope ends, also when an exit
// unwinds through it.
class MDrawingStateScope {
 public:
  MDrawingStateScope();
  ~MDrawingStateScope();
  MDrawingStateScope(const MDrawingStateScope&) = delete;
  MDrawingStateScope& operator=(const MDrawingStateScope&) = delete;

 private:
  MDrawingState* state_;
};

// Hides the mouse pointer for the scope.
class MPointerHiddenScope {
 public:
  MPointerHiddenScope();
  ~MPointerHiddenScope();
  MPointerHiddenScope(const MPointerHiddenScope&) = delete;
  MPointerHiddenScope& operator=(const MPointerHiddenScope&) = delete;
};

// The plain push button's press tracking; the button family of the interface
// toolkit derives from it.
class MButton : public MComponent {
 public:
  using MComponent::MComponent;
  bool bOnLeftButton(MEvent& event) override;
  void vDraw() override;
  virtual void vDrawState(int32_t pressed);

  uint32_t state = 0;  // bit 0: pressed
};
