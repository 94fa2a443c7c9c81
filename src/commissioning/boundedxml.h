#pragma once

#include <QByteArray>
#include <QXmlStreamReader>

#include <optional>

namespace quenvo {

// Reads the tokens of an XML part of a workbook, refusing elements nested deeper than
// MaxXmlDepth: the depth of what a plan file holds is bounded as it is read.
class BoundedXmlReader final
{
public:
    explicit BoundedXmlReader(const QByteArray &part) : m_xml(part) {}

    // Reads the next token. False at the end of the part and on an error.
    bool next();
    const QXmlStreamReader &xml() const { return m_xml; }
    bool isStart(QStringView name) const { return m_xml.isStartElement() && m_xml.name() == name; }
    // The depth of the current element, 1 for the root.
    int depth() const { return m_depth; }

    // The text inside the current element's `textElement`s (<t> of a shared or inline
    // string, <v> of a value), phonetic runs (<rPh>) left out, read up to the element's
    // end. Nothing, with the reader in error, when the text is longer than a cell holds.
    std::optional<QString> elementText(QStringView textElement);

    bool hasError() const { return m_xml.hasError(); }
    QString errorString() const { return m_xml.errorString(); }
    // True when the error is the cell text bound.
    bool cellTooLong() const { return m_cellTooLong; }

private:
    QXmlStreamReader m_xml;
    int m_depth = 0;
    bool m_cellTooLong = false;
};

} // namespace quenvo
