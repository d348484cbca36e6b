#include "platform/vcl/Component.h"

#include "platform/vcl/Application.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <stdexcept>
#include <typeinfo>

AnsiString TObject::ClassName() const
{
  const char* Mangled = typeid(*this).name();
  int Status = 0;
  std::unique_ptr<char, void (*)(void*)> Plain(
      abi::__cxa_demangle(Mangled, nullptr, nullptr, &Status), std::free);
  AnsiString Name = Status == 0 && Plain ? Plain.get() : Mangled;
  // Our classes of the design live in the global namespace; a test's local
  // class keeps only its own name.
  const auto Colon = Name.rfind("::");
  return Colon == AnsiString::npos ? Name : Name.substr(Colon + 2);
}

void TObject::Free()
{
  try {
    BeforeDestruction();
  } catch (const std::exception& E) {
    if (Application)
      Application->HandleException(E);
  } catch (...) {
    if (Application)
      Application->HandleException(std::runtime_error("Unknown exception"));
  }
  delete this;
}

void FreeAndNil(TObject*& Object)
{
  TObject* O = Object;
  Object = nullptr;
  if (O)
    O->Free();
}

TComponent::TComponent(TComponent* AOwner)
{
  // Made while its owner is being built: part of that build, loaded with it.
  if (AOwner && AOwner->FComponentState.Contains(csLoading))
    FComponentState << csLoading;
  if (AOwner)
    AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
  FComponentState << csDestroying;
  m_life.reset();
  // What this component owns goes first, last created first, so that a
  // component never outlives the owner it may refer to.
  while (!FComponents.empty()) {
    TComponent* Last = FComponents.back();
    FComponents.pop_back();
    Last->FOwner = nullptr;
    Last->Free();
  }
  if (FOwner)
    FOwner->RemoveComponent(this);
  if (Application && Application != this)
    Application->componentGone(this);
}

void TComponent::BeforeDestruction()
{
  FComponentState << csDestroying;
}

TComponent* TComponent::FindComponent(const AnsiString& AName) const
{
  for (TComponent* C : FComponents)
    if (!AName.empty() && C->Name.size() == AName.size() &&
        std::equal(AName.begin(), AName.end(), C->Name.begin(), [](char A, char B) {
          return (A >= 'a' && A <= 'z' ? A - 32 : A) == (B >= 'a' && B <= 'z' ? B - 32 : B);
        }))
      return C;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent)
{
  if (AComponent->FOwner)
    AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
  auto It = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (It != FComponents.end())
    FComponents.erase(It);
  AComponent->FOwner = nullptr;
}

void TComponent::Loaded()
{
  FComponentState >> csLoading;
  const std::vector<TComponent*> Owned = FComponents;
  for (TComponent* C : Owned)
    if (C->FComponentState.Contains(csLoading))
      C->Loaded();
}
