/*
 * Applies language-file translations to live Qt objects. Each entry's dotted key is walked from a
 * top-level window down through owned descendants by object name, compared without regard to case,
 * and the last segment picks a setter. applyProperty tries the named properties (Caption, Hint,
 * Text, Lines, Items) first, then geometry and spin-box numbers, then any writable string or int
 * Qt property. TranslateWindows reads the [Translations] section and feeds each entry through
 * ApplyTranslation against the windows that exist at the time of the call.
 */
#include "app/translate.h"

#include "common/language.h"
#include "common/settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

namespace trelvio {

namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// First object of that name among the descendants, depth first in ownership order.
QObject* findOwned(QObject* owner, const QString& name)
{
    // Children are searched in ownership order, and each child's whole subtree comes before its
    // next sibling, so the first of several same-named objects wins.
    for (QObject* child : owner->children()) {
        if (sameName(child->objectName(), name))
            return child;
        if (QObject* found = findOwned(child, name))
            return found;
    }
    return nullptr;
}

// The tab widget showing page as one of its tabs, with the tab's index.
QTabWidget* tabOf(QWidget* page, int& index)
{
    // A tab page sits inside the tab widget's internal stacked widget, so the tab widget is two
    // parents up. Any other widget gets index -1 and no tab widget.
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    index = tabs ? tabs->indexOf(page) : -1;
    return index >= 0 ? tabs : nullptr;
}

// Types are checked from the most specific down. A tab page gets its tab text, and only a window
// that matched nothing else gets its title. Any other object returns false.
bool setCaption(QObject* o, const QString& v)
{
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setText(v);
        return true;
    }
    if (auto* m = qobject_cast<QMenu*>(o)) {
        m->setTitle(v);
        return true;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        b->setText(v);
        return true;
    }
    if (auto* l = qobject_cast<QLabel*>(o)) {
        l->setText(v);
        return true;
    }
    if (auto* g = qobject_cast<QGroupBox*>(o)) {
        g->setTitle(v);
        return true;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return false;
    int index = -1;
    if (QTabWidget* tabs = tabOf(w, index)) {
        tabs->setTabText(index, v);
        return true;
    }
    if (w->isWindow()) {
        w->setWindowTitle(v);
        return true;
    }
    return false;
}

bool setHint(QObject* o, const QString& v)
{
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setToolTip(v);
        return true;
    }
    if (auto* w = qobject_cast<QWidget*>(o)) {
        w->setToolTip(v);
        return true;
    }
    return false;
}

bool setText(QObject* o, const QString& v)
{
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
        e->setText(v);
        return true;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(o)) {
        m->setPlainText(v);
        return true;
    }
    // Line edits and plain-text edits take the value as their contents; anything else falls back
    // to its caption.
    return setCaption(o, v);
}

// Items split at the separator, trimmed, an empty last item dropped.
QStringList listItems(const QString& value, const QString& separator)
{
    // For example, "a, b ,c," split at "," gives "a", "b", "c" and a trailing empty item, which is
    // dropped. Empty items in the middle stay.
    QStringList items = value.split(separator);
    for (QString& i : items)
        i = i.trimmed();
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

bool setList(QObject* o, const QString& value, const QString& separator)
{
    const QStringList items = listItems(value, separator);
    if (auto* m = qobject_cast<QPlainTextEdit*>(o)) {
        // Fewer than two items leave the control's contents as they were.
        if (items.size() >= 2)
            m->setPlainText(items.join(QLatin1Char('\n')));
        return true;
    }
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        if (items.size() >= 2) {
            c->clear();
            c->addItems(items);
        }
        return true;
    }
    if (auto* l = qobject_cast<QListWidget*>(o)) {
        if (items.size() >= 2) {
            l->clear();
            l->addItems(items);
        }
        return true;
    }
    return false;
}

bool setWholeNumber(QObject* o, const QString& property, const QString& value)
{
    bool ok = false;
    // The number is parsed before the property is matched. An unparsed value makes a matching
    // geometry or spin property return false, so applyProperty goes on to the meta-property
    // search.
    const int n = value.trimmed().toInt(&ok);
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return false;
    auto* spin = qobject_cast<QSpinBox*>(o);
    if (sameName(property, QStringLiteral("Width")))
        return ok && (w->resize(n, w->height()), true);
    if (sameName(property, QStringLiteral("Height")))
        return ok && (w->resize(w->width(), n), true);
    if (sameName(property, QStringLiteral("Left")))
        return ok && (w->move(n, w->y()), true);
    if (sameName(property, QStringLiteral("Top")))
        return ok && (w->move(w->x(), n), true);
    // Value, MinValue and MaxValue apply only to spin boxes; other widgets fall through to false.
    if (spin && sameName(property, QStringLiteral("Value")))
        return ok && (spin->setValue(n), true);
    if (spin && sameName(property, QStringLiteral("MinValue")))
        return ok && (spin->setMinimum(n), true);
    if (spin && sameName(property, QStringLiteral("MaxValue")))
        return ok && (spin->setMaximum(n), true);
    return false;
}

// Any other text or whole-number property the object has under that name.
bool setMetaProperty(QObject* o, const QString& property, const QString& value)
{
    const QMetaObject* meta = o->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        // Read-only matches are skipped and the search goes on. The first writable match decides,
        // and a type other than QString or int drops the entry.
        if (!sameName(QLatin1String(p.name()), property) || !p.isWritable())
            continue;
        if (p.metaType().id() == QMetaType::QString)
            return p.write(o, value);
        if (p.metaType().id() == QMetaType::Int) {
            bool ok = false;
            const int n = value.trimmed().toInt(&ok);
            return ok && p.write(o, n);
        }
        return false;
    }
    return false;
}

bool applyProperty(QObject* o, const QString& property, const QString& value, const QString& separator)
{
    if (sameName(property, QStringLiteral("Caption")))
        return setCaption(o, value);
    if (sameName(property, QStringLiteral("Hint")))
        return setHint(o, value);
    if (sameName(property, QStringLiteral("Text")))
        return setText(o, value);
    if (sameName(property, QStringLiteral("Lines")) || sameName(property, QStringLiteral("Items")))
        return setList(o, value, separator);
    // The Qt meta properties are tried only when setWholeNumber did not apply the value.
    return setWholeNumber(o, property, value) || setMetaProperty(o, property, value);
}

QString unquoted(const QString& v)
{
    // Only one pair of surrounding double quotes is removed; a lone quote character is kept as it
    // is.
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

bool ApplyTranslation(const QList<QObject*>& roots, const QString& path, const QString& value,
                      const QString& separator)
{
    QString rest = path.trimmed();
    // An empty value is dropped before any lookup is made.
    if (value.isEmpty())
        return false;
    // For "Form1.Button1.Caption", "Form1" is looked up among roots, "Button1" among Form1's
    // descendants, and "Caption" is what remains after the last dot.
    QObject* current = qApp;
    bool atApplication = true;
    while (rest.contains(QLatin1Char('.'))) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        const QString segment = rest.left(dot).trimmed();
        rest = rest.mid(dot + 1);
        QObject* next = nullptr;
        if (atApplication) {
            for (QObject* root : roots)
                if (sameName(root->objectName(), segment)) {
                    next = root;
                    break;
                }
        } else {
            next = findOwned(current, segment);
        }
        if (!next)
            return false;
        current = next;
        atApplication = false;
    }
    if (!current)
        return false;
    return applyProperty(current, rest.trimmed(), value, separator);
}

void TranslateWindows()
{
    const TLanguage& language = Language();
    if (language.LanguageFile.isEmpty())
        return;
    IniFile file(language.LanguageFile);
    if (!file.load())
        return;
    QList<QObject*> roots;
    // Only windows that exist now become roots; windows created later keep their texts.
    for (QWidget* w : QApplication::topLevelWidgets())
        roots << w;
    // A blank separator falls back to a comma.
    const QString separator = language.Separator.trimmed().isEmpty() ? QStringLiteral(",") : language.Separator;
    for (const auto& [key, raw] : file.sectionValues(QStringLiteral("Translations"))) {
        if (key.trimmed().isEmpty())
            continue;
        // Qt widgets break lines at LF.
        QString value = unquoted(raw);
        // "#13#10" is replaced before "#13", so a CR LF pair becomes one line break rather than a
        // break followed by "#10".
        value.replace(QLatin1String("#13#10"), QLatin1String("\n")).replace(QLatin1String("#13"), QLatin1String("\n"));
        // The result is ignored, so a dropped entry does not stop the remaining ones.
        ApplyTranslation(roots, key, value, separator);
    }
}

} // namespace trelvio
