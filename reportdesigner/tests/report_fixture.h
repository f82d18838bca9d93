// Report files the tests make: a report with pages, bands and objects, and
// with elements, attributes, comments and spacing that the designer does not
// know, which must all come back unchanged.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace quorlan::testing {

// UTF-8 text; "{ENC}" stands for the encoding named by the declaration.
inline QString SampleReportText(const QString& encoding = QStringLiteral("utf-8")) {
  QString text = QString::fromUtf8(
      "<?xml version=\"1.0\" encoding=\"{ENC}\" standalone=\"no\"?>\r\n"
      "<!-- made by hand -->\r\n"
      "<TfrxReport Version=\"4.9\" DotMatrixReport=\"False\" ScriptLanguage=\"PascalScript\" "
      "ScriptText.Text=\"begin&#13;&#10;  DeleteFile('x');&#13;&#10;end.\" Unknown.Prop='a &amp; b'>\r\n"
      "  <TfrxDataPage Name=\"Data\" Height=\"1000\" Width=\"1000\"/>\r\n"
      "  <TfrxReportPage Name=\"Page1\" PaperWidth=\"210\"   PaperHeight = '297' >\r\n"
      "    <TfrxReportTitle Name=\"ReportTitle1\" Height=\"22.67\" Top=\"18.9\">\r\n"
      "      <TfrxMemoView Name=\"Memo1\" Left=\"3.78\" Text=\"宾客登记表\" Font.Name=\"宋体\"/>\r\n"
      "      <Extension vendor=\"acme\"><![CDATA[<kept & raw>]]>free text &lt;here&gt;<?pi data?></Extension>\r\n"
      "    </TfrxReportTitle>\r\n"
      "    <TfrxMasterData Name=\"MasterData1\" DataSetName=\"房间\">\r\n"
      "      <TfrxMemoView Name=\"Memo2\" Text=\"[房号]\" Memo.Frame=\"&#9;tab\"></TfrxMemoView>\r\n"
      "    </TfrxMasterData>\r\n"
      "  </TfrxReportPage>\r\n"
      "</TfrxReport>\r\n");
  return text.replace(QStringLiteral("{ENC}"), encoding);
}

// Writes `bytes` to `name` in `dir`; returns the path.
inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = QDir(dir.path()).filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace quorlan::testing
