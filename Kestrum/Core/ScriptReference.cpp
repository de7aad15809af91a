/*
 * Registers luabind handlers for the deleted-object, scripts-closing and game-ending errors, keeps
 * every RecordBase in a doubly linked list with a count so that records still left when the host
 * closes can be freed, and checks whether a Lua value's script reference still has a live object.
 */
#include "Kestrum/Core/ScriptReference.h"

#include <luabind/exception_handler.hpp>

#include "Kestrum/Core/ScriptErrorPosition.h"
#include "ZOLTFramework/CEntity.h"

namespace Kestrum {

void RegisterDeletedObjectErrors() {
  // A static initialiser runs the three registrations on the first call only, so later calls do
  // nothing; the trailing true is only the value the comma expression stores.
  static const bool registered =
      (luabind::register_exception_handler<DeletedObjectError>(&PushScriptErrorMessage<DeletedObjectError>),
       luabind::register_exception_handler<ScriptsClosingError>(&PushScriptErrorMessage<ScriptsClosingError>),
       luabind::register_exception_handler<ZOLTFramework::GameEndingError>(
           &PushScriptErrorMessage<ZOLTFramework::GameEndingError>),
       true);
  (void)registered;
}

namespace script_ref {

namespace {
RecordBase* gRecords = nullptr;
std::size_t gRecordCount = 0;
}  // namespace

// Each new record goes at the head of the list, and the old head points back to it.
RecordBase::RecordBase() : mNext(gRecords) {
  if (gRecords) gRecords->mPrevious = this;
  gRecords = this;
  ++gRecordCount;
}

// The record unlinks itself from both neighbours and moves the head on when it was the head, so it
// may be freed from anywhere in the list.
RecordBase::~RecordBase() {
  if (mPrevious) mPrevious->mNext = mNext;
  if (mNext) mNext->mPrevious = mPrevious;
  if (gRecords == this) gRecords = mNext;
  --gRecordCount;
}

// Each delete runs the destructor, which moves gRecords to the next record, so the loop ends once
// the list is empty.
void RecordBase::FreeAllLeft() {
  while (gRecords) delete gRecords;
}

std::size_t RecordBase::Count() { return gRecordCount; }

void CheckNotDeleted(lua_State* L, int index) {
  using luabind::detail::registered_class;
  const luabind::detail::object_rep* value = luabind::detail::get_instance(L, index);
  if (!value) return;
  // The holder answers the ScriptRefBase class with the reference even after the object is
  // deleted; a negative second or null first means a value that is not a script reference, which
  // passes.
  const std::pair<void*, int> reference = value->get_instance(registered_class<ScriptRefBase>::id);
  if (reference.second < 0 || !reference.first) return;
  if (!static_cast<const ScriptRefBase*>(reference.first)->IsAlive()) throw DeletedObjectError();
}

}  // namespace script_ref
}  // namespace Kestrum
