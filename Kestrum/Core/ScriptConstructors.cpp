/*
 * Before any bound constructor builds, checks that `self` is a new instance of the constructor's
 * class, or of a class derived from it, and holds no object yet. CheckNewInstance looks up the
 * class_rep for the C++ type in the state's registry and reads the instance from the pushed
 * argument. DerivesFrom walks the base graph, and HoldsObject searches the instance's class and
 * bases for an existing object. Any failure throws ForeignSelfError, whose luabind handler is
 * registered the first time a check fails, so the message carries the script line's position.
 */
#include "Kestrum/Core/ScriptConstructors.h"

#include <stdexcept>
#include <string>

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/exception_handler.hpp>

#include "Kestrum/Core/ScriptErrorPosition.h"
#include "Kestrum/Core/ScriptReference.h"

extern "C" {
#include <lauxlib.h>
}

namespace Kestrum {
namespace script_constructor {

namespace {

using luabind::detail::class_rep;
using luabind::detail::object_rep;

class ForeignSelfError : public std::runtime_error {
 public:
  explicit ForeignSelfError(const std::string& className)
      : std::runtime_error(className + ".__init: self is not a new " + className) {}
};

bool DerivesFrom(const class_rep* candidate, const class_rep* base) {
  if (candidate == base) return true;
  // The recursion through direct bases also finds indirect ones.
  for (const class_rep* direct : candidate->bases()) {
    if (DerivesFrom(direct, base)) return true;
  }
  return false;
}

// Whether the instance holds an object of its class or of any of its bases
// (a deleted one included).
bool HoldsObject(const object_rep& self, const class_rep* cls) {
  using luabind::detail::registered_class;
  // A held ScriptRefBase object counts, whatever the class.
  if (self.get_instance(registered_class<ScriptRefBase>::id).first != nullptr) return true;
  // Only a cpp_class has its own type to look up; other classes are covered through their bases
  // below.
  if (cls->get_class_type() == class_rep::cpp_class &&
      self.get_instance(cls->classes().get(cls->type())).first != nullptr) {
    return true;
  }
  for (const class_rep* base : cls->bases()) {
    if (HoldsObject(self, base)) return true;
  }
  return false;
}

}  // namespace

void CheckNewInstance(const luabind::argument& self, const std::type_info& type) {
  // What a finalizer builds as the host closes would be freed unfinalized.
  if (ScriptsClosing()) throw ScriptsClosingError();
  lua_State* L = self.interpreter();
  const class_rep* cls = luabind::detail::class_registry::get_registry(L)->find_class(luabind::type_id(type));
  self.push(L);
  const object_rep* instance = luabind::detail::get_instance(L, lua_gettop(L));
  lua_pop(L, 1);
  if (cls != nullptr && instance != nullptr && DerivesFrom(instance->crep(), cls) &&
      !HoldsObject(*instance, instance->crep())) {
    return;
  }
  static const bool registered =
      (luabind::register_exception_handler<ForeignSelfError>(&PushScriptErrorMessage<ForeignSelfError>), true);
  (void)registered;
  // An unregistered type leaves cls null, so the message falls back to the type_info name.
  throw ForeignSelfError(cls != nullptr ? cls->name() : type.name());
}

}  // namespace script_constructor
}  // namespace Kestrum
