// Handle lists: counted arrays of record handles of one kind with a selection
// filter. The world owns one master list per kind, whose slot i always names record
// i of that kind's table; every other list is a working list filled from a master
// list by its kind's filter, then read by index, sorted or shuffled.
//
// The generic operations are templates here. Each kind's list, with its filter,
// sort value and save form, lives beside its records: houses, castles and persons in
// people/, units in units/, treasures, court ranks and posts in world/.
#pragma once

#include <cstdint>
#include <new>

#include "platform/file.h"
#include "platform/geometry.h"
#include "world/handles.h"

[[noreturn]] void vFatalExit(int32_t code);

// Bits 0x1, 0x2 and 0x4 of the lists of houses, castles, persons and units admit
// records of the list's owner house, of its allies and of every other house.
enum EOwnerFilter : uint32_t {
  OWNER_OWN = 0x1,
  OWNER_ALLIES = 0x2,
  OWNER_OTHERS = 0x4,
  OWNER_ANY = 0x7,
};

// The header every typed list shares.
class MHandleList {
 public:
  int32_t iCount() const { return count; }
  int32_t iCapacity() const { return capacity; }
  uint32_t iFlags() const { return flags; }
  int32_t iKey() const { return key; }
  MHouseHandle pOwnerHouse() const { return ownerHouse; }
  MHouseHandle pSetOwnerHouse(MHouseHandle house) {
    ownerHouse = house;
    return house;
  }

  // The owner test of the filters: does a record of house H pass the owner bits of
  // flags with O as the list's owner house?
  static bool bPassesOwnerTest(uint32_t flags, const MHouseHandle& owner, const MHouseHandle& house);

  // Empties the list and its selection (the array itself stays).
  void vClearForTest() {
    count = 0;
    flags = 0;
    key = 0;
    ownerHouse = MHouseHandle();
  }

 protected:
  explicit MHandleList(int32_t cap) : capacity(cap) {}
  ~MHandleList() = default;

  // How a selection call stores its arguments: a none owner stands for the current
  // house and is stored only when there is one; a key of -1 keeps the stored key.
  void vStoreSelection(uint32_t newFlags, MHouseHandle owner, int32_t newKey);
  // The house a fill is taken relative to: the owner, else the current house.
  MHouseHandle pReferenceHouse() const;

  int32_t count = 0;
  int32_t capacity = 0;
  uint32_t flags = 0;
  int32_t key = 0;
  MHouseHandle ownerHouse;
};

template <class T, class Derived>
class MTypedList : public MHandleList {
 public:
  using Handle = MHandle<T>;

  // Ends the program when the array cannot be had.
  explicit MTypedList(int32_t cap) : MHandleList(cap < 0 ? 0 : cap) {
    items = pTakeSpareArray(capacity);
    if (items == nullptr) items = new (std::nothrow) Handle[static_cast<size_t>(capacity)];
    if (items == nullptr) vFatalExit(1);
    owns = 1;
  }
  // Works over the caller's array, which it never frees.
  MTypedList(Handle* array, int32_t cap) : MHandleList(cap < 0 ? 0 : cap), items(array), owns(0) {}
  ~MTypedList() {
    if (owns == 1 && !bKeepSpareArray(items, capacity, written)) delete[] items;
    items = nullptr;
    owns = 0;
    count = 0;
    capacity = 0;
    flags = 0;
    key = 0;
    ownerHouse = MHouseHandle();
  }
  MTypedList(const MTypedList&) = delete;
  MTypedList& operator=(const MTypedList&) = delete;

  Handle pAt(int32_t i) const { return i >= 0 && i < count ? items[i] : Handle(); }

  // Stores inside the capacity; an entry stored at the count lengthens the list, a
  // none stored below the count cuts it there.
  Handle pSetAt(int32_t i, Handle h) {
    if (i < 0 || i >= capacity) return Handle();
    if (i >= written) written = i + 1;
    if (i == count && !h.bIsNone()) {
      ++count;
    } else if (i < count && h.bIsNone()) {
      count = i;
    }
    items[i] = h;
    return h;
  }

  int32_t iSelect(uint32_t newFlags, MHouseHandle owner, int32_t newKey) {
    vStoreSelection(newFlags, owner, newKey);
    return static_cast<Derived*>(this)->iRebuild();
  }

  bool bIsMasterList() const { return static_cast<const void*>(this) == &Derived::rMasterList(); }

 protected:
  int32_t iRemoveEntryAt(int32_t index) {
    if (index < 0 || index >= count) return count;
    for (int32_t i = index; i + 1 < count; ++i) items[i] = items[i + 1];
    --count;
    items[count] = Handle();
    return count;
  }

  int32_t iRemoveFirst(const Handle& h) {
    for (int32_t i = 0; i < count; ++i) {
      if (items[i] == h) return iRemoveEntryAt(i);
    }
    return count;
  }

  // The rebuild walk: from slot 0 of the master list up to its first none handle
  // (and, for units, its first record not in use; otherwise such records are
  // skipped), every record that passes goes to the next position by the rule of
  // pSetAt. Returns how many passed, which may exceed the capacity. The master list
  // is at most its table long, so the walk always ends.
  template <class Passes>
  int32_t iWalkMaster(bool stopAtFirstFree, Passes passes) {
    const Derived& master = Derived::rMasterList();
    count = 0;
    int32_t n = 0;
    for (int32_t slot = 0;; ++slot) {
      const Handle h = master.pAt(slot);
      if (h.bIsNone()) break;
      if (!h->bIsValid()) {
        if (stopAtFirstFree) break;
        continue;
      }
      if (passes(h)) pSetAt(n++, h);
    }
    return n;
  }

  // Adds a record found by a fill: stored by the rule of pSetAt, counted always.
  void vAddCounted(int32_t& n, const Handle& h) { pSetAt(n++, h); }

  // A bubble sort whose pass shrinks to its last swap; equal values never swap, so
  // the order of equal entries is kept.
  template <class SortValue>
  void vBubbleSort(bool ascending, SortValue value) {
    int32_t n = count;
    while (n > 0) {
      int32_t last = 0;
      for (int32_t i = 1; i < n; ++i) {
        const int32_t c = value(items[i]);
        const int32_t d = value(items[i - 1]);
        if ((ascending && d > c) || (!ascending && d < c)) {
          const Handle t = items[i];
          items[i] = items[i - 1];
          items[i - 1] = t;
          last = i;
        }
      }
      n = last;
    }
  }

  // For every position, two draws below the count name two entries to swap.
  template <class DrawPair>
  void vSwapShuffle(DrawPair draw) {
    if (bIsMasterList()) return;
    for (int32_t i = 0; i < count; ++i) {
      int32_t a = 0;
      int32_t b = 0;
      draw(i, a, b);
      if (a != b && a >= 0 && b >= 0 && a < count && b < count) {
        const Handle t = items[a];
        items[a] = items[b];
        items[b] = t;
      }
    }
  }

  // Save sections: the master list's records in their save form one after another,
  // read and written in one block. Any other list, or a capacity other than the
  // table's, is refused.
  template <class BindSlot>
  void vReadSection(MFile& file, uint8_t* buffer, int32_t tableSize, int32_t recordBytes, BindSlot bind) {
    if (!bIsMasterList() || capacity != tableSize || buffer == nullptr) return;
    iReadFile(file.handle, buffer, tableSize * recordBytes);
    vBindSlots(tableSize, bind);
  }
  template <class BindSlot>
  void vBindSlots(int32_t tableSize, BindSlot bind) {
    if (!bIsMasterList() || capacity != tableSize) return;
    count = 0;
    for (int32_t i = 0; i < tableSize; ++i) pSetAt(i, bind(i));
  }
  template <class ToRecord>
  void vWriteSection(MFile& file, uint8_t* buffer, int32_t tableSize, int32_t recordBytes, ToRecord toRecord) {
    if (!bIsMasterList() || capacity != tableSize || buffer == nullptr) return;
    for (int32_t i = 0; i < tableSize; ++i) toRecord(i, buffer + i * recordBytes);
    iWriteFile(file.handle, buffer, tableSize * recordBytes);
  }
  template <class FromRecord>
  void vApplySection(const uint8_t* buffer, int32_t tableSize, int32_t recordBytes, FromRecord fromRecord) {
    if (!bIsMasterList() || capacity != tableSize || buffer == nullptr) return;
    for (int32_t i = 0; i < tableSize; ++i) fromRecord(i, buffer + i * recordBytes);
  }

  Handle* items = nullptr;
  int32_t owns = 0;

 private:
  // Entries at and above this were never stored: they are still none handles.
  int32_t written = 0;

  // The month makes and drops working lists by the thousand, mostly of a table's
  // size: their arrays are kept for the next list of the same capacity instead of
  // going back to the heap. A kept array is handed out again emptied, as new (only
  // the entries its last list stored need emptying).
  static constexpr int32_t kSpareArrays = 8;
  struct MSpareArrays {
    Handle* arrays[kSpareArrays] = {};
    int32_t capacities[kSpareArrays] = {};
    int32_t dirty[kSpareArrays] = {};
    int32_t count = 0;
    ~MSpareArrays() {
      for (int32_t i = 0; i < count; ++i) delete[] arrays[i];
      count = 0;
    }
  };
  static MSpareArrays& rSpares() {
    static MSpareArrays spares;
    return spares;
  }
  static Handle* pTakeSpareArray(int32_t cap) {
    MSpareArrays& spares = rSpares();
    for (int32_t i = spares.count - 1; i >= 0; --i) {
      if (spares.capacities[i] != cap) continue;
      Handle* array = spares.arrays[i];
      --spares.count;
      spares.arrays[i] = spares.arrays[spares.count];
      const int32_t used = spares.dirty[i];
      spares.capacities[i] = spares.capacities[spares.count];
      spares.dirty[i] = spares.dirty[spares.count];
      for (int32_t j = 0; j < used; ++j) array[j] = Handle();
      return array;
    }
    return nullptr;
  }
  static bool bKeepSpareArray(Handle* array, int32_t cap, int32_t used) {
    MSpareArrays& spares = rSpares();
    if (array == nullptr || spares.count >= kSpareArrays) return false;
    spares.arrays[spares.count] = array;
    spares.capacities[spares.count] = cap;
    spares.dirty[spares.count] = used;
    ++spares.count;
    return true;
  }
};

// The saved forms' sizes and the tables' capacities.
constexpr int32_t kHouseCount = 64;
constexpr int32_t kCastleCount = 64;
constexpr int32_t kCommanderCount = 744;
constexpr int32_t kTreasureCount = 200;
constexpr int32_t kCourtRankCount = 250;
constexpr int32_t kUnitCount = 744;
constexpr int32_t kPostCount = 7;
constexpr int32_t kHouseSaveBytes = 280;
constexpr int32_t kCastleSaveBytes = 52;
constexpr int32_t kCommanderSaveBytes = 92;
constexpr int32_t kTreasureSaveBytes = 32;
constexpr int32_t kCourtRankSaveBytes = 22;
constexpr int32_t kUnitSaveBytes = 82;
constexpr int32_t kPostSaveBytes = 20;
