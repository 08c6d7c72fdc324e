// The classes that streaming and the designer may create by name.
#pragma once

#include "platform/classes/Component.h"

#include <initializer_list>

// The classes that streaming and the designer may create by name. Registering a
// class registers its ancestors as well. Names compare without regard to case.

// Raises EFilerError "A class named X already exists" when another class of the same
// name is registered; registering the same class again does nothing.
void RegisterClass(const TClassInfo& cls);
void RegisterClasses(std::initializer_list<const TClassInfo*> classes);
void UnRegisterClass(const TClassInfo& cls);
// Null when absent.
const TClassInfo* GetClass(const QString& name);
// Raises EClassNotFound "Class X not found" when absent.
const TClassInfo& FindClass(const QString& name);
// Creates a registered component class by name with its owner. Raises EClassNotFound
// for an unknown name and EComponentError for a class that is not a creatable
// component.
TComponent* CreateComponent(const QString& className, TComponent* owner);
TComponent* CreateComponent(const TClassInfo& cls, TComponent* owner);

template <class T>
void RegisterClass()
{
    RegisterClass(T::StaticClass());
}
