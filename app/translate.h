#pragma once
// Window translation: the [Translations] entries of the language file applied to the windows by
// dotted path (window, control, property), names compared without regard to case.

#include <QList>
#include <QString>

class QObject;

namespace trelvio {

// Applies every entry of [Translations] of the language object's file to the application's
// windows, in file order. Does nothing without a language file.
void TranslateWindows();

// Applies one entry. roots are the windows the first segment is looked up in; a path without a
// dot names a property of the application object. False when the entry was dropped (no such
// control or property, empty value, a list of fewer than two items, not a whole number).
bool ApplyTranslation(const QList<QObject*>& roots, const QString& path, const QString& value,
                      const QString& separator);

} // namespace trelvio
