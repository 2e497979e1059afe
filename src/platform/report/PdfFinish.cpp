/*
 * Turns the PDF bytes Qt wrote into the finished file. qpdf parses the input in memory, addOutline
 * builds the bookmark tree from the entries a PdfOutlineCollector gathered, addInformation fills
 * the trailer's /Info and the catalog's /Lang, and QPDFWriter writes the whole file again into a
 * buffer. The collector must see the pages in the order the file holds them, because each entry's
 * page index is the number of pages added before it. A ReportError passes through as it is; any
 * other standard exception is wrapped in one.
 */
#include "platform/report/PdfFinish.h"

#include "platform/report/DisplayList.h"
#include "platform/report/ReportError.h"
#include "platform/report/Units.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>

namespace lirva::report {

// Each mark is recorded with the number of pages added so far as its page index, so the first
// page's marks get 0. The count grows by one for every page, including a page without marks.
void PdfOutlineCollector::addPage(const Page& page)
{
    for (const OutlineMark& mark : page.outline)
        m_entries.push_back({mark.title, mark.level, m_pages, mark.topMm});
    ++m_pages;
}

namespace {

// toStdString yields UTF-8, which newUnicodeString takes and stores as a PDF text string.
QPDFObjectHandle text(const QString& value)
{
    return QPDFObjectHandle::newUnicodeString(value.toStdString());
}

// One outline item while the tree is built: its indirect dictionary and the positions, in the node
// vector, of the items directly under it.
struct Node
{
    QPDFObjectHandle object;
    std::vector<std::size_t> children;
};

// Links the children of one outline node (or of the root) to each other and
// to their parent; returns how many entries lie below, all of them open.
int linkChildren(QPDFObjectHandle parent, const std::vector<std::size_t>& children,
                 std::vector<Node>& nodes)
{
    // Each child counts once plus everything below it. Two children, the first with three entries
    // below, give 1 + 3 + 1 = 5.
    int count = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Node& node = nodes[children[i]];
        node.object.replaceKey("/Parent", parent);
        // The first sibling gets no /Prev and the last no /Next.
        if (i > 0)
            node.object.replaceKey("/Prev", nodes[children[i - 1]].object);
        if (i + 1 < children.size())
            node.object.replaceKey("/Next", nodes[children[i + 1]].object);
        const int below = linkChildren(node.object, node.children, nodes);
        // /Count is written only for an item that has entries below; a positive count shows them
        // expanded.
        if (below > 0)
            node.object.replaceKey("/Count", QPDFObjectHandle::newInteger(below));
        count += 1 + below;
    }
    // /First and /Last mark the two ends of the sibling chain. A node without children gets
    // neither key.
    if (!children.empty()) {
        parent.replaceKey("/First", nodes[children.front()].object);
        parent.replaceKey("/Last", nodes[children.back()].object);
    }
    return count;
}

void addOutline(QPDF& pdf, const std::vector<PdfOutlineEntry>& outline)
{
    // Pages are looked up by index in file order, the same order in which the collector counted
    // them.
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    std::vector<Node> nodes;
    std::vector<std::size_t> top;
    // The open entries by level: stack[k] is the last entry of level k.
    std::vector<std::size_t> stack;
    for (const PdfOutlineEntry& entry : outline) {
        // The page number in the message is 1-based, while pageIndex is 0-based.
        if (entry.pageIndex < 0 || std::size_t(entry.pageIndex) >= pages.size())
            throw ReportError("The outline entry '" + entry.title.toStdString() + "' names page " +
                              std::to_string(entry.pageIndex + 1) + " of a file of " +
                              std::to_string(pages.size()) + " pages");
        QPDFPageObjectHelper& page = pages[std::size_t(entry.pageIndex)];
        const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
        // topMm is measured down from the page's top edge, but PDF y grows upward, so the offset
        // in points (72 per inch) is taken off the media box's upper edge and kept inside the box.
        // For a box from 0 to 841.89 and topMm 20: 841.89 − 56.69 ≈ 785.2. A negative topMm counts
        // as 0.
        const double y = std::clamp(box.ury - millimetresToDots(std::max(0.0, entry.topMm), 72.0),
                                    box.lly, box.ury);
        // An /XYZ destination: the page's left edge, the computed y and a null zoom, which leaves
        // the viewer's zoom unchanged.
        QPDFObjectHandle destination = QPDFObjectHandle::newArray();
        destination.appendItem(page.getObjectHandle());
        destination.appendItem(QPDFObjectHandle::newName("/XYZ"));
        destination.appendItem(QPDFObjectHandle::newReal(box.llx, 2));
        destination.appendItem(QPDFObjectHandle::newReal(y, 2));
        destination.appendItem(QPDFObjectHandle::newNull());

        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", text(entry.title));
        item.replaceKey("/Dest", destination);

        // A level is capped at one deeper than the previous entry's, so a jump from level 0 to
        // level 3 becomes level 1. A negative level becomes 0, and the first entry is always at
        // level 0. Cutting the stack back to that level leaves the parent as its last element.
        const std::size_t level = std::min(std::size_t(std::max(0, entry.level)), stack.size());
        stack.resize(level);
        const std::size_t index = nodes.size();
        nodes.push_back({item, {}});
        // Level 0 entries hang from the outline root. Any deeper entry goes under the last open
        // entry one level up.
        if (level == 0)
            top.push_back(index);
        else
            nodes[stack.back()].children.push_back(index);
        stack.push_back(index);
    }
    QPDFObjectHandle root = pdf.getRoot();
    // With no entries, any /Outlines the input had is removed rather than left in place.
    if (nodes.empty()) {
        root.removeKey("/Outlines");
        return;
    }
    QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    // The root's /Count is every item in the tree, because all items are open.
    outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(linkChildren(outlines, top, nodes)));
    root.replaceKey("/Outlines", outlines);
    // Viewers open the file with the bookmarks shown.
    root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

void addInformation(QPDF& pdf, const DocumentInfo& info)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle dictionary = trailer.getKey("/Info");
    // An existing /Info dictionary is kept and extended. Without one, a new indirect dictionary is
    // attached to the trailer.
    if (!dictionary.isDictionary()) {
        dictionary = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", dictionary);
    }
    const std::pair<const char*, const QString*> fields[] = {{"/Title", &info.title},
                                                             {"/Author", &info.author},
                                                             {"/Subject", &info.subject},
                                                             {"/Keywords", &info.keywords}};
    // An empty field leaves whatever the input's dictionary held for that key.
    for (const auto& [key, value] : fields)
        if (!value->isEmpty())
            dictionary.replaceKey(key, text(*value));
    if (!info.language.isEmpty())
        pdf.getRoot().replaceKey("/Lang", text(info.language));
}

} // namespace

QByteArray finishPdf(const QByteArray& input, const DocumentInfo& info,
                     const std::vector<PdfOutlineEntry>& outline)
{
    try {
        QPDF pdf;
        // What qpdf can repair it repairs quietly; what it cannot, it throws.
        pdf.setSuppressWarnings(true);
        // The name only labels qpdf's messages; the bytes are parsed straight from memory.
        pdf.processMemoryFile("report.pdf", input.constData(), std::size_t(input.size()));
        addOutline(pdf, outline);
        addInformation(pdf, info);
        QPDFWriter writer(pdf);
        // Qt's streams go over as they are: no stream is decoded or
        // compressed again, which would cost time and change nothing shown.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        // The result goes to a memory buffer, which is copied into the returned QByteArray.
        writer.setOutputMemory();
        writer.write();
        std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                          qsizetype(buffer->getSize()));
    } catch (const ReportError&) {
        throw;
    } catch (const std::exception& error) {
        throw ReportError(std::string("Cannot finish the PDF file: ") + error.what());
    }
}

} // namespace lirva::report
