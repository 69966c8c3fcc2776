#pragma once

#include <QStringList>

class QObject;

// The names of an object's accessible children, first to last, as an assistive tool reads them
// through Qt's accessibility interfaces. Each child must name the object's interface as its
// parent and be found at its own index (checked with gtest).
QStringList accessibleChildNames(QObject* object);
