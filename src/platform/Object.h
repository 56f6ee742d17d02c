#pragma once
// Object: anything with an identity in the engine (scene objects, transforms, components).
// Ref<T>: a reference to an object that turns empty once the object is destroyed, and that a
// clone of a tree remaps to the copies when it points into the copied tree.

#include <cstdint>
#include <stdexcept>
#include <string>

// 0 is "no object". An id is never given to a second object: a slot freed by a destroyed object
// is reused under a new generation, so a reference to the old object stays empty.
using ObjectId = std::uint64_t;

namespace engine {
class ObjectRegistry;
}

class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  ObjectId GetInstanceId() const { return id; }

 protected:
  Object();
  // A copy gets a new id: the one reserved for it when a tree is cloned, otherwise a fresh one.
  Object(const Object& original);

 private:
  ObjectId id;
  friend class engine::ObjectRegistry;
};

namespace engine {
// The object currently registered under an id, or nullptr when it was destroyed or never existed.
Object* LookupObject(ObjectId id);
// During a clone, the id of the copy of the object with this id; otherwise the id itself.
ObjectId TranslateCloneId(ObjectId id);
// During a clone, gives a copy that was made fresh (not copy-constructed) the id reserved for the
// copy of original, so that references into the cloned tree find it; otherwise does nothing.
void AdoptCloneId(Object& copy, const Object& original);
}  // namespace engine

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id(object ? object->GetInstanceId() : 0) {}
  Ref(T& object) : id(object.GetInstanceId()) {}
  Ref(const Ref& other) : id(engine::TranslateCloneId(other.id)) {}
  Ref& operator=(const Ref& other) {
    id = other.id;
    return *this;
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The object, or nullptr when it is unset or destroyed.
  T* Get() const { return id == 0 ? nullptr : static_cast<T*>(engine::LookupObject(id)); }
  // The object; throws when it is unset or destroyed (a programming or content error).
  T& operator*() const { return Require(); }
  T* operator->() const { return &Require(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  ObjectId GetId() const { return id; }

 private:
  T& Require() const {
    T* object = Get();
    if (!object) throw std::logic_error("Ref: the referenced object is unset or destroyed");
    return *object;
  }
  ObjectId id = 0;
};
