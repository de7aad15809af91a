#pragma once
// Objects whose deletion the scripts can notice.
//
// A script may keep a reference to an engine object (an entity, a sprite, a
// timer...) long after the engine deleted it. Such an object derives from
// LifeTracked: every reference handed to Lua holds a weak share of the
// object's life token, which the object's destructor ends, and every call
// through the reference checks it first (Kestrum/Core/ScriptReference.h). A
// call through the reference of a deleted object is a script error, "the
// object was deleted"; it never reaches the freed memory. The token is weak,
// so a new object built at the old address is not mistaken for the old one.
#include <atomic>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace Kestrum {

// While the script host closes its state, Lua frees what its finalizers make
// without ever finalizing it, and the engine that would own a new object has
// gone: no tracked object is made then, and none is handed to the scripts.
// A finalizer that asks for one gets this script error.
class ScriptsClosingError : public std::runtime_error {
 public:
  ScriptsClosingError() : std::runtime_error("the scripts are closing") {}
};

// The script host says when it closes.
inline std::atomic<bool>& ScriptsClosingFlag() {
  static std::atomic<bool> closing{false};
  return closing;
}
inline bool ScriptsClosing() { return ScriptsClosingFlag().load(); }

// A class a tracked object can be seen as from a script: LifeTracked itself,
// and the other bases of tracked classes that scripts reach (the clipper,
// the listeners...). A script's reference is checked whenever it is taken as
// one of these.
class LifeTrackedPart {};

class LifeTracked : public LifeTrackedPart {
 public:
  LifeTracked() { RefuseWhileScriptsClose(); }
  // A copy is a new object with a life of its own.
  LifeTracked(const LifeTracked&) { RefuseWhileScriptsClose(); }
  LifeTracked& operator=(const LifeTracked&) { return *this; }
  ~LifeTracked() = default;

  // The token that ends with this object; made on the first request, so
  // objects no script sees cost nothing more. Once the object's life has
  // ended the token handed out is an expired one.
  std::weak_ptr<const void> LifeToken() const {
    if (mLifeEnded) return {};
    if (!mToken) mToken = std::make_shared<char>(0);
    return mToken;
  }
  // Whether the object's life has ended for the scripts: it calls none of
  // them any more.
  bool LifeEnded() const { return mLifeEnded; }

 protected:
  // Ends the object's life for the scripts before its destructors run, so
  // that none of them, nor anything they call, meets a script that still
  // takes the object for alive. The destructor ends it anyway.
  void EndLife() {
    mLifeEnded = true;
    mToken.reset();
  }

 private:
  static void RefuseWhileScriptsClose() {
    if (ScriptsClosing()) throw ScriptsClosingError();
  }

  mutable std::shared_ptr<const void> mToken;
  bool mLifeEnded = false;
};

template <class T>
struct IsLifeTrackedPart : std::is_base_of<LifeTrackedPart, std::remove_cv_t<T>> {};

}  // namespace Kestrum

// The conversions of these classes between Lua and C++ are the checked ones
// of Kestrum/Core/ScriptReference.h. They are declared here, with the classes,
// so that a file converting them without including that header fails to
// compile instead of quietly using unchecked conversions.
namespace luabind {
template <class T, class Enable>
struct default_converter;
template <class T>
struct default_converter<T*, std::enable_if_t<Kestrum::IsLifeTrackedPart<T>::value>>;
template <class T>
struct default_converter<T* const, std::enable_if_t<Kestrum::IsLifeTrackedPart<T>::value>>;
template <class T>
struct default_converter<T&, std::enable_if_t<Kestrum::IsLifeTrackedPart<T>::value>>;
}  // namespace luabind
