/*
 * Reads a workbook's XML under two bounds: how deep elements nest and how long one cell's text
 * grows. next() counts depth on each start and end tag, and elementText() drives next() to the
 * current element's end, gathering text; passing either bound puts the QXmlStreamReader in error,
 * so hasError() reports both.
 */
#include "commissioning/boundedxml.h"

#include "commissioning/planlimits.h"

#include <QCoreApplication>

namespace quenvo {

bool BoundedXmlReader::next()
{
    const QXmlStreamReader::TokenType token = m_xml.readNext();
    // Depth rises before the check, so the element that would be MaxXmlDepth + 1 deep is the one
    // refused.
    if (token == QXmlStreamReader::StartElement && ++m_depth > MaxXmlDepth) {
        m_xml.raiseError(
            QCoreApplication::translate("Plan", "elements nest deeper than %1").arg(MaxXmlDepth));
        return false;
    }
    if (token == QXmlStreamReader::EndElement)
        --m_depth;
    return token != QXmlStreamReader::Invalid && token != QXmlStreamReader::EndDocument;
}

std::optional<QString> BoundedXmlReader::elementText(QStringView textElement)
{
    const int depth = m_depth;
    QString text;
    int textDepth = 0; // inside how many text elements
    int phoneticDepth = 0;
    // Stops when the current element's end tag drops m_depth below its value at the call, or at
    // the end or an error.
    while (next() && m_depth >= depth) {
        if (m_xml.isStartElement() && m_xml.name() == u"rPh")
            ++phoneticDepth;
        else if (m_xml.isEndElement() && m_xml.name() == u"rPh")
            --phoneticDepth;
        else if (m_xml.isStartElement() && m_xml.name() == textElement)
            ++textDepth;
        else if (m_xml.isEndElement() && m_xml.name() == textElement)
            --textDepth;
        else if (m_xml.isCharacters() && phoneticDepth == 0 && textDepth > 0)
            text += m_xml.text();
        if (text.size() > MaxPlanCellLength) {
            m_cellTooLong = true;
            m_xml.raiseError(QCoreApplication::translate("Plan", "a cell holds more than %1 characters")
                                 .arg(MaxPlanCellLength));
            return std::nullopt;
        }
    }
    if (m_xml.hasError())
        return std::nullopt;
    return text;
}

} // namespace quenvo
