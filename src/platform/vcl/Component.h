#pragma once
#include "platform/vcl/Set.h"
#include "platform/vcl/Strings.h"

#include <functional>
#include <memory>
#include <vector>

// The root of the class library's objects.
class TObject {
public:
  virtual ~TObject() = default;
  // Runs while the whole object still exists, just before it is deleted;
  // forms raise OnDestroy here.
  virtual void BeforeDestruction() {}
  // The name of the object's class, as declared ("TMainForm").
  AnsiString ClassName() const;
  // Frees the object the way owners do: BeforeDestruction, then delete. An
  // exception from BeforeDestruction is shown and the object is freed all the
  // same.
  void Free();
};

// Frees through Free() when Object is not null.
void FreeAndNil(TObject*& Object);
template <class T> void FreeAndNil(T*& Object)
{
  TObject* O = Object;
  Object = nullptr;
  if (O)
    O->Free();
}

using TNotifyEvent = std::function<void(TObject* Sender)>;
// Sender and the name of a file a component could not open: components with
// data files report such a file through this event instead of raising.
using TLoadFailedEvent = std::function<void(TObject* Sender, const AnsiString& FileName)>;

enum TComponentStateEnum { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = Set<TComponentStateEnum>;

// A component owns the components created with it as owner and frees them,
// last created first, when it is freed itself. A component freed early leaves
// its owner's list and every queue of the message loop (posted messages,
// timers, the pointer tracker).
//
// A form is built in code and calls Loaded() once it is complete. Until then
// it, and what is made with it as owner meanwhile, are csLoading: their
// events of construction (OnResize) stay quiet, as while a form file is
// read. Loaded() ends loading for them all. csDesigning is never set.
class TComponent : public TObject {
public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  void BeforeDestruction() override;

  AnsiString Name;
  int Tag = 0;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const
  {
    return FComponents.at(static_cast<std::size_t>(Index));
  }
  TComponent* FindComponent(const AnsiString& AName) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);

  TComponentState ComponentState() const { return FComponentState; }

  // Called once a form built in code is complete; ends csLoading here and in
  // what it owns that is still loading (an override calls the base).
  virtual void Loaded();

  // Expires when the component is freed: code that calls out to handlers
  // (which may free anything) checks it before touching the component again.
  std::weak_ptr<const int> lifeToken() const { return m_life; }

protected:
  TComponentState FComponentState;

private:
  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};
