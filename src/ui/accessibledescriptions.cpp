/*
 * Gives the controls of the main window and of the network settings dialog their screen-reader
 * name and description, finding each control by object name under the given root. describe()
 * applies a table of plain controls. describeAddressField() names an address field and each of its
 * parts, numbered from 1. Both stop on a missing control in debug builds through the assertion; in
 * release builds they skip it, so a renamed control silently loses its texts. Every text goes
 * through translate() on each call, so calling again after a language change gives the new
 * language.
 */
#include "ui/accessibledescriptions.h"

#include "ui/ipaddressedit.h"
#include "ui/ipoctetedit.h"

#include <QCoreApplication>
#include <QWidget>

namespace quenvo {

namespace {

// One row of the table that describe() applies: the object name to look up, an optional accessible
// name, and the description.
struct ControlDescription
{
    const char *objectName;
    // Empty: the control's caption or text is its name.
    QString name;
    QString description;
};

void describe(QWidget &root, std::initializer_list<ControlDescription> controls)
{
    for (const ControlDescription &control : controls) {
        // findChild searches all descendants, so the control may sit inside any nested widget of
        // the window or dialog.
        auto *widget = root.findChild<QWidget *>(QLatin1String(control.objectName));
        // Q_ASSERT_X only checks in debug builds; the test below lets release builds carry on past
        // a missing control.
        Q_ASSERT_X(widget, "describe", control.objectName);
        if (!widget)
            continue;
        if (!control.name.isEmpty())
            widget->setAccessibleName(control.name);
        // The description is set on every control found, replacing the earlier one. This is why a
        // second call after a language change updates it.
        widget->setAccessibleDescription(control.description);
    }
}

// An address field and its four parts, each of which a screen reader reaches on its own.
void describeAddressField(QWidget &root, const char *objectName, const QString &name,
                          const QString &description)
{
    // Looked up as an IpAddressEdit, so a widget of another class with this name counts as
    // missing.
    auto *field = root.findChild<IpAddressEdit *>(QLatin1String(objectName));
    Q_ASSERT_X(field, "describeAddressField", objectName);
    if (!field)
        return;
    field->setAccessibleName(name);
    field->setAccessibleDescription(description);
    // Parts are numbered for the listener from 1 up to FieldCount. The field named "IP地址" gives
    // "IP地址 第1段" for its first part.
    for (int i = 0; i < IpAddressEdit::FieldCount; ++i) {
        const QString number = QString::number(i + 1);
        // %1 is the field's name and %2 the part's number, so a translation may put them in either
        // order.
        field->field(i)->setAccessibleName(
            QCoreApplication::translate("AccessibleDescriptions", "%1 第%2段").arg(name, number));
        field->field(i)->setAccessibleDescription(
            QCoreApplication::translate("AccessibleDescriptions", "%1的第%2段，0到255").arg(name, number));
    }
}

} // namespace

// Only the device table and the filter get a name of their own; every other control here has an
// empty name and keeps its caption.
void describeMainWindowControls(QWidget &window)
{
    describe(
        window,
        {
            {"searchButton",
             {},
             QCoreApplication::translate("AccessibleDescriptions",
                                         "清空列表，在本机的每个网络上广播搜索显示器（F5）")},
            {"openPageButton",
             {},
             QCoreApplication::translate("AccessibleDescriptions", "在浏览器中打开当前行显示器的网页")},
            {"networkSettingsButton",
             {},
             QCoreApplication::translate("AccessibleDescriptions",
                                         "修改当前行显示器的IP地址、子网掩码和网关（在列表中按回车）")},
            {"restartButton", {}, QCoreApplication::translate("AccessibleDescriptions", "重启选中的显示器")},
            {"saveButton",
             {},
             QCoreApplication::translate("AccessibleDescriptions", "把列表保存为Excel工作簿（Ctrl+S）")},
            {"deviceTable", QCoreApplication::translate("AccessibleDescriptions", "设备列表"),
             QCoreApplication::translate(
                 "AccessibleDescriptions",
                 "搜索到的显示器，每行一台：序号、设备IP地址、MAC地址、网关、DHCP和设备型号。"
                 "回车修改网络参数，Ctrl+C复制当前行")},
            {"filterEdit", QCoreApplication::translate("AccessibleDescriptions", "筛选"),
             QCoreApplication::translate(
                 "AccessibleDescriptions",
                 "只列出名称、IP地址、MAC地址或设备型号中含有这段文字的显示器（Ctrl+F），"
                 "Esc清除；设备命令只作用于列出的行")},
            {"deviceCountLabel",
             {},
             QCoreApplication::translate("AccessibleDescriptions", "搜索到的显示器数量")},
            {"endpointStatusPanel",
             {},
             QCoreApplication::translate("AccessibleDescriptions", "搜索服务的状态")},
            {"lastCommandPanel",
             {},
             QCoreApplication::translate("AccessibleDescriptions", "上一个命令做了什么")},
        });
}

// The three address fields are done after the table, because each also needs its parts named.
void describeNetworkSettingsControls(QWidget &dialog)
{
    describe(
        dialog,
        {
            {"macLabel", {}, QCoreApplication::translate("AccessibleDescriptions", "显示器的MAC地址")},
            {"modelLabel", {}, QCoreApplication::translate("AccessibleDescriptions", "显示器的设备类型")},
            {"deviceNameEdit", QCoreApplication::translate("AccessibleDescriptions", "设备名称"),
             QCoreApplication::translate("AccessibleDescriptions",
                                         "显示器的名称，最多64字节（一个汉字占2字节）")},
            {"dhcpRadio",
             {},
             QCoreApplication::translate("AccessibleDescriptions", "显示器从网络自动获取IP地址（DHCP）")},
            {"staticAddressRadio",
             {},
             QCoreApplication::translate("AccessibleDescriptions",
                                         "显示器使用下面填写的IP地址、子网掩码和网关")},
            {"modifyButton",
             {},
             QCoreApplication::translate("AccessibleDescriptions", "把这些网络参数发送给显示器")},
        });
    describeAddressField(dialog, "ipAddressEdit",
                         QCoreApplication::translate("AccessibleDescriptions", "IP地址"),
                         QCoreApplication::translate("AccessibleDescriptions", "显示器的新IP地址"));
    describeAddressField(dialog, "subnetMaskEdit",
                         QCoreApplication::translate("AccessibleDescriptions", "子网掩码"),
                         QCoreApplication::translate("AccessibleDescriptions", "显示器的新子网掩码"));
    describeAddressField(dialog, "gatewayEdit", QCoreApplication::translate("AccessibleDescriptions", "网关"),
                         QCoreApplication::translate("AccessibleDescriptions", "显示器的新网关"));
}

} // namespace quenvo
