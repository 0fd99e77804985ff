// Record chains: singly linked chains whose links live in the records themselves:
// the castles of a house, the persons of a castle, the units of a castle. The chain
// object is only the head; each record holds the handle of the next record of its
// chain, the none handle at the end. Chains keep an order the game relies on: a
// house's capital first; a castle's daimyo first, then his retainers by precedence,
// then everyone else; a castle's units in the precedence of their leaders.
//
// Walks are capped at the size of the record table, so a loop in stored links is
// reported (world/data_faults.h) instead of hanging the program.
#pragma once

#include <cstdint>

#include "world/data_faults.h"
#include "world/handles.h"

// Links describes one kind of chain: its table size and how to read and write the
// next link of a record (through the record's accessors, defined in its own layer).
template <class T, class Links>
class MRecordChain {
 public:
  using Handle = MHandle<T>;

  MRecordChain() = default;
  ~MRecordChain() { head = Handle(); }
  MRecordChain(const MRecordChain&) = default;
  MRecordChain& operator=(const MRecordChain&) = default;

  Handle pHead() const { return head; }
  bool bIsEmpty() const { return head.bIsNone(); }

  // Makes the record the head without touching any link.
  Handle pSetHead(Handle record) {
    head = record;
    return record;
  }

  // The last record; the none handle for an empty chain and for a chain whose
  // links loop.
  Handle pLast() const {
    if (head.bIsNone()) return Handle();
    Handle r = head;
    for (int32_t steps = 0; steps < Links::kLimit; ++steps) {
      const Handle next = Links::pNext(r);
      if (next.bIsNone()) return r;
      r = next;
    }
    vReportDataFault(Links::kName);
    return Handle();
  }

  Handle pPushFront(Handle record) {
    if (record.bIsNone()) return Handle();
    vUnlinkBeforeInsert(record);
    vLinkFront(record);
    return head;
  }

  // Unlinks the record; the none handle when it was none, the chain was empty or
  // the record was not found in it.
  Handle pRemove(Handle record) {
    if (record.bIsNone() || head.bIsNone()) return Handle();
    if (record == head) {
      head = Links::pNext(record);
    } else {
      const Handle before = pPredecessorOf(record);
      if (before.bIsNone()) return Handle();
      Links::vSetNext(before, Links::pNext(record));
    }
    Links::vSetNext(record, Handle());
    return record;
  }

  bool bContains(const Handle& record) const {
    if (record.bIsNone()) return false;
    return record == head || !pPredecessorOf(record).bIsNone();
  }

  // Copies the chain in order into a handle list of its kind by the rule of
  // pSetAt: positions beyond the capacity are counted but not stored. Returns the
  // number of records walked.
  template <class List>
  int32_t iCopyToList(List& list) const {
    if (list.iCapacity() > 0) list.pSetAt(0, Handle());
    int32_t n = 0;
    for (Handle r = head; !r.bIsNone(); r = Links::pNext(r)) {
      if (n >= Links::kLimit) {
        vReportDataFault(Links::kName);
        break;
      }
      list.pSetAt(n++, r);
    }
    return n;
  }

  // The ordered insert of persons and units. Rank gives for a record the status of
  // the person that decides its place (0 daimyo, 1 retainer, anything else goes
  // to the end) and whether one record's person outranks another's. A daimyo goes
  // to the head; a retainer goes to the head when he outranks it, else behind the
  // leading run of records whose persons outrank him.
  template <class Rank>
  Handle pInsertByPrecedence(Handle record, const Rank& rank) {
    if (record.bIsNone()) return Handle();
    vUnlinkBeforeInsert(record);
    const int32_t status = rank.iStatus(record);
    if (head.bIsNone() || status == 0 || (status == 1 && rank.bOutranks(record, head))) {
      vLinkFront(record);
      return record;
    }
    if (status != 1) return pAppend(record);
    Handle at = head;
    for (int32_t steps = 0;; ++steps) {
      if (steps >= Links::kLimit) {
        vReportDataFault(Links::kName);
        return Handle();
      }
      const Handle next = Links::pNext(at);
      if (next.bIsNone() || !rank.bOutranks(next, record)) break;
      at = next;
    }
    Links::vSetNext(record, Links::pNext(at));
    Links::vSetNext(at, record);
    return record;
  }

 protected:
  void vLinkFront(const Handle& record) {
    Links::vSetNext(record, head);
    head = record;
  }

  // Appends a record that is in no chain; refuses (none) when the links loop.
  Handle pAppend(Handle record) {
    if (head.bIsNone()) {
      vLinkFront(record);
      return record;
    }
    const Handle last = pLast();
    if (last.bIsNone()) return Handle();
    Links::vSetNext(last, record);
    Links::vSetNext(record, Handle());
    return record;
  }

  // A record inserted while it is still linked would tie the chain into a loop, so
  // it is taken out first and then placed anew.
  void vUnlinkBeforeInsert(const Handle& record) {
    if (bContains(record)) pRemove(record);
  }

  // The record whose next link is the given record; none when absent.
  Handle pPredecessorOf(const Handle& record) const {
    Handle r = head;
    for (int32_t steps = 0; !r.bIsNone(); ++steps) {
      if (steps >= Links::kLimit) {
        vReportDataFault(Links::kName);
        return Handle();
      }
      const Handle next = Links::pNext(r);
      if (next == record) return r;
      r = next;
    }
    return Handle();
  }

  // A leading word that is always 0 and never read.
  int32_t reserved = 0;
  Handle head;
};

struct MCastleChainLinks {
  static constexpr int32_t kLimit = 64;
  static constexpr const char* kName = "a house's chain of castles loops";
  static MCastleHandle pNext(const MCastleHandle& castle);
  static void vSetNext(const MCastleHandle& castle, const MCastleHandle& next);
};

struct MCommanderChainLinks {
  static constexpr int32_t kLimit = 744;
  static constexpr const char* kName = "a chain of persons loops";
  static MCommanderHandle pNext(const MCommanderHandle& person);
  static void vSetNext(const MCommanderHandle& person, const MCommanderHandle& next);
};

struct MUnitChainLinks {
  static constexpr int32_t kLimit = 744;
  static constexpr const char* kName = "a castle's chain of units loops";
  static MUnitHandle pNext(const MUnitHandle& unit);
  static void vSetNext(const MUnitHandle& unit, const MUnitHandle& next);
};

// The castles of a house, the capital first.
class MCastleChain : public MRecordChain<MCastle, MCastleChainLinks> {
 public:
  MCastleHandle pInsert(MCastleHandle castle);
};

// The persons of a castle (or of a battle side): the daimyo, his retainers by
// precedence, then the others.
class MCommanderChain : public MRecordChain<MCommander, MCommanderChainLinks> {
 public:
  MCommanderHandle pInsert(MCommanderHandle person);
};

// The units of a castle, in the precedence of their leaders.
class MUnitChain : public MRecordChain<MUnit, MUnitChainLinks> {
 public:
  MUnitHandle pInsert(MUnitHandle unit);
};
