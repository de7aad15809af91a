#pragma once
// The rule that keeps scripts away from freed memory: a reference to an
// engine object handed to Lua never reaches that object after its deletion.
// A call through the reference of a deleted object raises the script error
// "the object was deleted", reported like any other; the game goes on.
//
// It is enforced here, once, for every bound class that derives from
// LifeTracked (hge/LifeTracked.h):
// - every such object handed to Lua, whatever the function that returns it,
//   is held by a ScriptRef that keeps a weak share of the object's life token
//   (objects built by a script constructor by EngineOwned, Engine/EngineOwned.h);
// - every conversion of a Lua value to such a class, the `self` of a method
//   call included, checks that token first (the converters below);
// - a holder whose object has gone gives no pointer to any other conversion
//   either, so a conversion that does not check still fails cleanly.
#include <memory>
#include <stdexcept>
#include <type_traits>

#include <luabind/back_reference.hpp>
#include <luabind/detail/make_instance.hpp>
#include <luabind/detail/policy.hpp>

#include "hge/LifeTracked.h"

namespace Kestrum {

// The error of a call through the reference of a deleted object.
class DeletedObjectError : public std::runtime_error {
 public:
  DeletedObjectError() : std::runtime_error("the object was deleted") {}
};

// Makes luabind report DeletedObjectError, and the refusals to make objects
// as the scripts close or the game ends, as script errors at the calling
// line with exactly their text. Once per process; the script host calls it.
void RegisterDeletedObjectErrors();

// A script's reference: the object's address and a weak share of its life.
class ScriptRefBase {
 public:
  bool IsAlive() const { return !mLife.expired(); }

 protected:
  explicit ScriptRefBase(const LifeTracked* object)
      : mLife(object ? object->LifeToken() : std::weak_ptr<const void>()) {}

 private:
  std::weak_ptr<const void> mLife;
};

template <class T>
class ScriptRef : public ScriptRefBase {
 public:
  explicit ScriptRef(T* object) : ScriptRef(object, object) {}
  // An object seen through one of its other bases, with the life of the
  // whole object.
  ScriptRef(T* object, const LifeTracked* life) : ScriptRefBase(life), mObject(object) {}
  // Null once the object has been deleted.
  T* get() const { return IsAlive() ? mObject : nullptr; }

 private:
  T* mObject;
};

template <class T>
T* get_pointer(const ScriptRef<T>& reference) {
  return reference.get();
}

namespace script_ref {

// The Lua value at `index`, when it is a reference whose object has been
// deleted, raises DeletedObjectError. Anything else passes.
void CheckNotDeleted(lua_State* L, int index);

// The object, as a new Lua reference (nil for null).
template <class T>
void Push(lua_State* L, T* object) {
  if (!object) {
    lua_pushnil(L);
    return;
  }
  if (luabind::get_back_reference(L, object)) return;
  if (ScriptsClosing()) throw ScriptsClosingError();
  if constexpr (std::is_base_of<LifeTracked, std::remove_cv_t<T>>::value) {
    luabind::detail::make_instance(L, ScriptRef<T>(object));
  } else if (const auto* life = dynamic_cast<const LifeTracked*>(object)) {
    luabind::detail::make_instance(L, ScriptRef<T>(object, life));
  } else {
    luabind::detail::make_instance(L, object);
  }
}

// What a Lua value keeps of a reference lives in a record of the engine's,
// not in the value: Lua skips the finalizer of a value whose finalizer
// failed (one run at Lua's limit of nested calls meets "C stack overflow"
// before it starts), and whatever the value held would never be freed. The
// records such values leave behind are freed as the script host closes.
class RecordBase {
 public:
  RecordBase();
  virtual ~RecordBase();
  RecordBase(const RecordBase&) = delete;
  RecordBase& operator=(const RecordBase&) = delete;

  // Frees the records left: the host calls it once its state is closed,
  // when no Lua value holds any record any more.
  static void FreeAllLeft();
  static std::size_t Count();

 private:
  RecordBase* mPrevious = nullptr;
  RecordBase* mNext = nullptr;
};

template <class Reference>
struct Record : RecordBase {
  Record(Reference r, luabind::detail::class_id id, void* ptr)
      : reference(std::move(r)), dynamicId(id), dynamicPtr(ptr) {}
  Reference reference;
  luabind::detail::class_id dynamicId;
  void* dynamicPtr;
};

// The holder of a ScriptRef (or of a class derived from it) inside a Lua
// value. Luabind asks it for the object as one class or another; once the
// object is deleted it answers no class at all, and it answers the class
// ScriptRefBase with the reference itself, which is how the checks find it.
// It is small enough to live inside the Lua value itself.
template <class Reference, class T>
class Holder : public luabind::detail::instance_holder {
 public:
  Holder(Reference reference, luabind::detail::class_id dynamicId, void* dynamicPtr)
      : instance_holder(std::is_const<T>::value),
        mRecord(new Record<Reference>(std::move(reference), dynamicId, dynamicPtr)) {
    // Luabind keeps a holder of up to 32 bytes inside the Lua value, and
    // allocates a larger one apart.
    static_assert(sizeof(Holder) <= 32, "a script reference's holder must fit inside its Lua value");
  }
  ~Holder() override { delete mRecord; }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  std::pair<void*, int> get(const luabind::detail::cast_graph& casts,
                            luabind::detail::class_id target) const override {
    using luabind::detail::registered_class;
    if (target == registered_class<ScriptRefBase>::id) {
      return {const_cast<ScriptRefBase*>(static_cast<const ScriptRefBase*>(&mRecord->reference)), 0};
    }
    T* object = mRecord->reference.get();
    if (!object) return {nullptr, -1};
    return casts.cast(const_cast<std::remove_const_t<T>*>(object), registered_class<std::remove_const_t<T>>::id,
                      target, mRecord->dynamicId, mRecord->dynamicPtr);
  }

  // Lua never owns these objects, so it has nothing to give up.
  void release() override { throw std::runtime_error("a script reference cannot hand over its object"); }

 private:
  Record<Reference>* mRecord;
};

// Luabind's own converter for the class, with the check first; and the
// objects it hands to Lua are held by ScriptRefs.
template <class Stock>
struct CheckedConverter : Stock {
  template <class Decorated>
  int match(lua_State* L, Decorated tag, int index) {
    CheckNotDeleted(L, index);
    return Stock::match(L, tag, index);
  }
};

template <class T, class Stock>
struct PointerConverter : CheckedConverter<Stock> {
  using Stock::apply;
  void apply(lua_State* L, T* object) { Push(L, object); }
};

template <class T, class Stock>
struct ReferenceConverter : CheckedConverter<Stock> {
  using Stock::apply;
  void apply(lua_State* L, T& object) { Push(L, &object); }
};

}  // namespace script_ref
}  // namespace Kestrum

namespace luabind {

template <class T>
struct default_converter<T*, std::enable_if_t<Kestrum::IsLifeTrackedPart<T>::value>>
    : Kestrum::script_ref::PointerConverter<
          T, std::conditional_t<std::is_const<T>::value, detail::const_pointer_converter, detail::pointer_converter>> {
};

// The form luabind uses when it pushes a pointer held in a variable
// (luabind::object(L, pointer), table[key] = pointer).
template <class T>
struct default_converter<T* const, std::enable_if_t<Kestrum::IsLifeTrackedPart<T>::value>>
    : default_converter<T*> {};

template <class T>
struct default_converter<T&, std::enable_if_t<Kestrum::IsLifeTrackedPart<T>::value>>
    : Kestrum::script_ref::ReferenceConverter<
          T, std::conditional_t<std::is_const<T>::value, detail::const_ref_converter, detail::ref_converter>> {};

namespace detail {

template <class T, class Pointee>
class pointer_holder<Kestrum::ScriptRef<T>, Pointee>
    : public Kestrum::script_ref::Holder<Kestrum::ScriptRef<T>, T> {
 public:
  using Kestrum::script_ref::Holder<Kestrum::ScriptRef<T>, T>::Holder;
};

}  // namespace detail
}  // namespace luabind
