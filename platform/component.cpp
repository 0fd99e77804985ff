#include "platform/component.h"

#include "platform/desktop.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/surface.h"

// --- Scopes -------------------------------------------------------------------------

MDrawingStateScope::MDrawingStateScope() : state_(pSaveDrawingState()) {}
MDrawingStateScope::~MDrawingStateScope() { vRestoreDrawingState(state_); }

MPointerHiddenScope::MPointerHiddenScope() { gMouse.vHidePointer(); }
MPointerHiddenScope::~MPointerHiddenScope() { gMouse.vShowPointer(); }

namespace {

// Holds screen updates, so that what the children draw reaches the window at once.
class MScreenHoldScope {
 public:
  MScreenHoldScope() { bHoldScreen(0); }
  ~MScreenHoldScope() { bHoldScreen(1); }
  MScreenHoldScope(const MScreenHoldScope&) = delete;
  MScreenHoldScope& operator=(const MScreenHoldScope&) = delete;
};

}  // namespace

MContainer* pAsNestedContainer(MComponent* component) {
  if (component == nullptr || !component->bIsNestedContainer()) return nullptr;
  // The id mark is the contract; the cast check keeps a control that was given the
  // mark by mistake from being treated as a container.
  return dynamic_cast<MContainer*>(component);
}

// --- MComponent ----------------------------------------------------------------------

MComponent::MComponent() = default;

MComponent::MComponent(uint32_t id, const MRect& r) : idWord(id), rect(r) {}

MComponent::MComponent(uint32_t id, int32_t x, int32_t y, int32_t w, int32_t h)
    : idWord(id), rect(x, y, w, h) {}

MComponent::~MComponent() {
  if (parent != nullptr) parent->vRemoveChild(this);
}

MComponent& MComponent::pCopyFrom(const MComponent& other) {
  if (parent != nullptr) parent->vRemoveChild(this);
  idWord = other.idWord;
  rect = other.rect;
  parent = nullptr;
  previous = nullptr;
  next = nullptr;
  return *this;
}

void MComponent::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) { rect = MRect(x, y, w, h); }

bool MComponent::bOnLeftButton(MEvent& event) {
  if (!bPointInRect(MPoint(event.x, event.y), rect)) return false;
  event.code = static_cast<int32_t>(idWord);
  return true;
}

bool MComponent::bOnRightButton(MEvent&) { return false; }

bool MComponent::bOnKey(MEvent&) { return false; }

void MComponent::vDraw() {}

// --- MContainer ----------------------------------------------------------------------

MContainer::MContainer() = default;

MContainer::~MContainer() {
  // Children are usually members of the derived window and outlive this body only
  // briefly; their parent link must not lead back here once it has gone.
  for (MComponent* child = firstChild; child != nullptr;) {
    MComponent* following = child->next;
    child->parent = nullptr;
    child->previous = nullptr;
    child->next = nullptr;
    child = following;
  }
  firstChild = nullptr;
  lastChild = nullptr;
  gDesktop.vForget(this);
}

void MContainer::vSetup(uint32_t id, uint32_t f, int32_t x, int32_t y, int32_t w, int32_t h) {
  idWord = id | kNestedContainerMark;
  flags = f;
  origin = MPoint(x, y);
  rect = MRect(0, 0, w, h);
  secondPoint = MPoint(0, 0);
  sizePoint = MPoint(w, h);
}

void MContainer::vSetClip(const MRect& r) { clip = std::make_unique<MRect>(r); }

void MContainer::vAddChild(MComponent* component) {
  if (component == nullptr || component == this) return;
  // A component sits in one list only; adding it again moves it to the end.
  if (component->parent != nullptr) component->parent->vRemoveChild(component);
  if (MContainer* nested = pAsNestedContainer(component)) {
    // Its set-up position is relative to this container; its origin is the one of
    // the window that holds them all.
    nested->rect.x = nested->origin.x;
    nested->rect.y = nested->origin.y;
    nested->origin = origin;
  }
  component->parent = this;
  component->previous = lastChild;
  component->next = nullptr;
  if (lastChild != nullptr) {
    lastChild->next = component;
  } else {
    firstChild = component;
  }
  lastChild = component;
}

void MContainer::vRemoveChild(MComponent* component) {
  if (component == nullptr || firstChild == nullptr || component->parent != this) return;
  if (component->previous != nullptr) {
    component->previous->next = component->next;
  } else {
    firstChild = component->next;
  }
  if (component->next != nullptr) {
    component->next->previous = component->previous;
  } else {
    lastChild = component->previous;
  }
  component->parent = nullptr;
  component->previous = nullptr;
  component->next = nullptr;
}

MRect MContainer::pAbsoluteRect() const {
  MRect r = pRectMoved(rect, origin);
  for (const MContainer* up = parent; up != nullptr; up = up->parent) {
    r = pRectMoved(r, up->rect.pPos());
  }
  return r;
}

void MContainer::vSetDrawingOrigin() {
  const MRect absolute = pAbsoluteRect();
  gMouseOrigin = absolute.pPos();
  gDrawContext.vSetOrigin(absolute.pPos());
  gDrawContext.vSetClip(clip ? pRectIntersection(absolute, *clip) : absolute);
}

void MContainer::vSendCommand(MEvent& event) {
  MDrawingStateScope saved;
  vSetDrawingOrigin();
  iOnCommand(event);
}

bool MContainer::bPostCommand(int32_t targetId, int32_t value, void* data) {
  return gDesktop.bPostCommand(static_cast<int32_t>(iCommandId()), targetId, value, data);
}

bool MContainer::bFetchCommand(int32_t& sender, int32_t& value, void*& data) {
  return gDesktop.bFetchCommand(static_cast<int32_t>(iCommandId()), sender, value, data);
}

void MContainer::vDraw() {
  MDrawingStateScope saved;
  MPointerHiddenScope hidden;
  vSetDrawingOrigin();
  iDrawSelf();
  {
    MScreenHoldScope hold;
    for (MComponent* child = firstChild; child != nullptr; child = child->next) {
      if (MContainer* nested = pAsNestedContainer(child)) {
        nested->origin = origin;
        nested->vSetClip(clip ? *clip : pAbsoluteRect());
      }
      child->vDraw();
    }
  }
  MEvent painted;
  painted.type = EVENT_PAINTED;
  vSendCommand(painted);
  clip.reset();
}

bool MContainer::bOnLeftButton(MEvent& event) {
  MDrawingStateScope saved;
  const MPoint given(event.x, event.y);
  vSetDrawingOrigin();
  // The point where the button went down, relative to this container. The caller
  // gave it relative to itself (the desktop: relative to this window; a parent:
  // relative to the parent's content), so it is worked out here instead of reading
  // the mouse again, which would take another message out of the queue and could
  // judge the click at a later pointer position.
  const MPoint local = parent != nullptr ? pPointMinusPoint(given, rect.pPos()) : given;
  if (!bPointInRect(local, MRect(0, 0, rect.w, rect.h))) return false;
  event.x = local.x;
  event.y = local.y;

  if (parent == nullptr && (flags & CONTAINER_NO_RAISE) == 0) gDesktop.vBringToFront(this);

  for (MComponent* child = lastChild; child != nullptr; child = child->previous) {
    if (!child->bOnLeftButton(event)) continue;
    if (MContainer* nested = pAsNestedContainer(child)) nested->vSendCommand(event);
    return true;
  }
  event.code = static_cast<int32_t>(idWord);
  return true;
}

namespace {

template <typename Offer>
bool bOfferToChildren(MComponent* last, MEvent& event, Offer offer) {
  for (MComponent* child = last; child != nullptr; child = child->previous) {
    if (!offer(child, event)) continue;
    if (MContainer* nested = pAsNestedContainer(child)) nested->vSendCommand(event);
    return true;
  }
  return false;
}

}  // namespace

bool MContainer::bOnRightButton(MEvent& event) {
  return bOfferToChildren(lastChild, event,
                          [](MComponent* c, MEvent& e) { return c->bOnRightButton(e); });
}

bool MContainer::bOnKey(MEvent& event) {
  return bOfferToChildren(lastChild, event, [](MComponent* c, MEvent& e) { return c->bOnKey(e); });
}

void MContainer::vOpen() {
  if (idWord == 0) return;
  if ((flags & CONTAINER_SHOWN) != 0) {
    gDesktop.vBringToFront(this);
    return;
  }
  flags |= CONTAINER_SHOWN;
  gDesktop.vOpen(this);
}

void MContainer::vClose() {
  if ((flags & CONTAINER_SHOWN) == 0) return;
  gDesktop.vClose(this);
  flags &= ~CONTAINER_SHOWN;
  if ((flags & CONTAINER_DELETE_ON_CLOSE) != 0) gDesktop.vDeleteClosedWindow(this);
}

int32_t MContainer::iOnCommand(MEvent&) { return 0; }

int32_t MContainer::iOnIdle(MEvent&) { return 0; }

int32_t MContainer::iDrawSelf() { return 0; }

// --- MButton ------------------------------------------------------------------------

bool MButton::bOnLeftButton(MEvent& event) {
  if (!bPointInRect(MPoint(event.x, event.y), rect)) return false;
  // Follow the pointer until the left button is released: the pressed look shows
  // whether a release now would count.
  for (;;) {
    int32_t x = 0;
    int32_t y = 0;
    bool left = false;
    bool right = false;
    gMouse.vReadState(x, y, left, right);
    const uint32_t inside = bPointInRect(MPoint(x, y), rect) ? 1 : 0;
    if (inside != (state & 1)) {
      state ^= 1;
      MPointerHiddenScope hidden;
      vDrawState(static_cast<int32_t>(state & 1));
    }
    if (!left) break;
    vIdleWait();
  }
  if ((state & 1) == 0) return false;
  state &= ~1u;
  {
    MPointerHiddenScope hidden;
    vDrawState(0);
  }
  event.code = static_cast<int32_t>(idWord);
  return true;
}

void MButton::vDraw() { vDrawState(static_cast<int32_t>(state & 1)); }

void MButton::vDrawState(int32_t) {}
