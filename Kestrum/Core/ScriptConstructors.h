#pragma once
// Constructors that scripts call by hand. luabind calls a class's constructor
// as Class.__init(self, ...) and builds the object into whatever `self` is;
// a '.' for a ':', or a script class that calls its base with the wrong
// value, would have it build into nil, a table, a foreign userdata or an
// object that holds one already. Every constructor bound with
// class_<...>.def(constructor<...>()) checks `self` first, here: it must be
// a new instance of the class (or of a script class derived from it) that
// holds no object yet. Anything else is a script error naming the class, and
// nothing is built.
//
// The check takes the place of luabind's registration of constructors, so
// every file that binds a class reads this header first: the bindings'
// precompiled header and the script host's header include it.
#include <typeinfo>
#include <utility>

#include <luabind/class.hpp>

namespace Kestrum {
namespace script_constructor {

// Raises the script error unless `self` is a new instance of the class of
// that type.
void CheckNewInstance(const luabind::argument& self, const std::type_info& type);

template <class T, class Construct>
struct CheckedConstruct : Construct {
  template <class... Args>
  void operator()(const luabind::argument& self, Args&&... args) const {
    CheckNewInstance(self, typeid(T));
    Construct::operator()(self, std::forward<Args>(args)...);
  }
};

}  // namespace script_constructor
}  // namespace Kestrum

namespace luabind {
namespace detail {

// luabind's own registration of a constructor without policies (all of the
// engine's), with the check in front of the construction.
template <class Class, class Pointer, class Signature>
struct constructor_registration<Class, Pointer, Signature, null_type> : registration {
  explicit constructor_registration(const null_type&) {}

  void register_(lua_State* L) const override {
    using pointer = typename default_pointer<Pointer, Class>::type;
    using checked = Kestrum::script_constructor::CheckedConstruct<Class, construct<Class, pointer, Signature>>;
    object fn = make_function(L, checked(), Signature(), null_type());
    add_overload(object(from_stack(L, -1)), "__init", fn);
  }
};

}  // namespace detail
}  // namespace luabind
