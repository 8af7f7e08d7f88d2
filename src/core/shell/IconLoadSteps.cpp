// The loader's steps. Every change to the map goes through the host's
// main-thread call, so the list that paints rows never sees half an entry.
#include "core/shell/IconLoadSteps.h"

namespace trawlix {

// Built once, on the first call. Extensions that share a picture still cause one append each, so
// the order of the rows decides the target numbers.
const std::vector<BuiltInExtensionPicture>& BuiltInExtensionPictures() {
  static const std::vector<BuiltInExtensionPicture> table = {
      {34, ".rar"},   {28, ".lnk"},   {41, ".bak"},      {49, ".doc"},       {49, ".docx"},
      {50, ".xls"},   {50, ".xlsx"},  {51, ".mdb"},      {51, ".mdbx"},      {52, ".ppt"},
      {52, ".pptx"},  {53, ".pps"},   {0, ".cfg"},       {60, ".cgi"},       {60, ".asp"},
      {60, ".php"},   {6, ".scr"},    {15, ".rules"},    {21, ".js"},        {21, ".script"},
      {21, ".vbs"},   {21, ".iss"},   {21, ".pl"},       {36, ".iso"},       {36, ".nrg"},
      {36, ".img"},   {36, ".cue"},   {37, ".eml"},      {38, ".pdf"},       {39, ".swf"},
      {49, ".sis"},   {49, ".sisx"},  {43, ".key"},      {43, ".slip"},      {47, ".ico"},
      {54, ".trk"},   {54, ".route"}, {56, ".bin"},      {56, ".dat"},       {56, ".dmp"},
      {57, ".class"}, {57, ".java"},  {58, ".res"},      {58, ".rc"},        {63, ".jar"},
      {17, ".lng"},   {17, ".isl"},   {61, ".css"},      {20, ".cab"},       {40, ".dbf"},
      {40, ".db2"},   {40, ".sql"},   {17, ".log"},      {64, ".bdsproj"},   {65, ".bpg"},
      {66, ".bpr"},   {66, ".bproj"}, {67, ".bdsgroup"}, {67, ".groupproj"}, {68, ".c"},
      {69, ".cpp"},   {70, ".dcu"},   {71, ".dfm"},      {72, ".dpk"},       {73, ".dpr"},
      {73, ".dproj"}, {74, ".h"},     {75, ".pas"},      {76, ".wml"},       {77, ".xsd"},
      {78, ".xsl"},   {78, ".xslt"},  {79, ".bpk"},
  };
  return table;
}

// The text splits at the first comma: "a.dll,3" gives a.dll and 3, "a.dll" gives number 0, and
// "a.dll," gives nothing because an empty number does not parse. A negative number is passed on as
// it is.
std::optional<IconLocation> ParseIconLocation(const QString& location) {
  IconLocation parsed;
  parsed.Source = location;
  const qsizetype comma = location.indexOf(u',');
  if (comma >= 0) {
    bool ok = false;
    parsed.Number = location.mid(comma + 1).toInt(&ok, 10);
    if (!ok) return std::nullopt;
    parsed.Source = location.left(comma);
  }
  // The last character goes along with the opening quote, being taken for the closing one. A lone
  // quote has nothing left to chop and becomes empty.
  if (parsed.Source.startsWith(u'"'))
    parsed.Source = parsed.Source.mid(1).chopped(parsed.Source.size() > 1 ? 1 : 0);
  return parsed;
}

// The first test may run on the loader's thread because the map changes only inside OnMainThread,
// which this thread waits for. That wait also keeps the captured references alive.
void AddBuiltInIcon(ExtensionIconMap& map, const IconLoadHost& host, const QString& key,
                    int picture) {
  if (map.HasValue(key)) return;
  host.OnMainThread([&] {
    const int number = host.AppendBuiltIn(picture);
    // A failed append writes no line, so the key stays free and its rows show the default picture.
    if (number >= 0) map.AppendLine(key, number);
  });
}

// The result says whether the system had the icon, not whether it was appended: a failed append
// still returns true but leaves `number` and the map alone. Unlike AddBuiltInIcon this does not
// test for an existing key; an earlier line simply keeps winning.
bool AddIconFromLocation(ExtensionIconMap& map, const IconLoadHost& host, const QString& location,
                         const QString& key, int* number) {
  const std::optional<IconLocation> parsed = ParseIconLocation(location);
  if (!parsed) return false;
  bool found = false;
  host.OnMainThread([&] {
    const std::optional<int> appended = host.AppendFromLocation(*parsed);
    if (!appended) return;
    found = true;
    if (*appended >= 0) {
      map.AppendLine(key, *appended);
      if (number) *number = *appended;
    }
  });
  return found;
}

// Sources run from strongest to weakest, since the first value for a key stays. The role numbers
// below count on an empty map and an empty target list at the start, so that these three pictures
// land at 0, 1 and 2.
FileIconIndexes RunIconLoad(ExtensionIconMap& map, const IconLoadHost& host) {
  AddBuiltInIcon(map, host, QStringLiteral(".my_default"), kBuiltInDefaultPicture);
  AddBuiltInIcon(map, host, QStringLiteral(".my_folder"), kBuiltInFolderPicture);
  AddBuiltInIcon(map, host, QStringLiteral(".my_noext"), kBuiltInNoExtensionPicture);

  if (host.ExtensionLocations) {
    for (const auto& [name, location] : host.ExtensionLocations()) {
      // Names that do not start with a dot are not extensions and are skipped, as are those
      // without a location.
      const QString key = name.toLower();
      if (!key.startsWith(u'.') || location.isEmpty()) continue;
      AddIconFromLocation(map, host, location, key);
    }
  }

  // Programs and their libraries share the pictures of their older cousins.
  // These lines too are written on the main thread, which may be reading the map.
  host.OnMainThread([&] {
    // This has to follow the system's extensions, which supply ".com" and ".dll". A ".exe" line
    // from the system stands earlier and still wins; without a ".com" value the new line is empty
    // and reads as the default picture.
    map.AppendLine(QStringLiteral(".exe"), map.Value(QStringLiteral(".com")));
    for (const char* key : {".sys", ".drv", ".bpl", ".vxd", ".ax"}) {
      const QString k = QLatin1String(key);
      if (!map.HasValue(k)) map.AppendLine(k, map.Value(QStringLiteral(".dll")));
    }
  });

  // Folder, NoExtension and Default, in the order of the fields: the numbers of the three built-in
  // pictures added first.
  FileIconIndexes indexes{1, 2, 0};
  // Reset to -1 before each role, so that an icon which was found but not appended falls back to
  // the built-in number rather than taking the previous role's.
  int number = -1;
  if (AddIconFromLocation(map, host, host.Roles.Default, QStringLiteral(".lcDefault"), &number))
    indexes.Default = number >= 0 ? number : 0;
  number = -1;
  if (AddIconFromLocation(map, host, host.Roles.Folder, QStringLiteral(".lcFolder"), &number))
    indexes.Folder = number >= 0 ? number : 1;
  number = -1;
  if (AddIconFromLocation(map, host, host.Roles.NoExtension, QStringLiteral(".lcNoExt"), &number))
    indexes.NoExtension = number >= 0 ? number : 2;

  // The built-in table has no row for ".zip", so this is its last chance of a picture.
  if (!map.HasValue(QStringLiteral(".zip")))
    AddIconFromLocation(map, host, host.Roles.Zip, QStringLiteral(".zip"));

  // Comes last because AddBuiltInIcon skips keys that already have a value, which lets the
  // system's pictures take precedence.
  for (const BuiltInExtensionPicture& entry : BuiltInExtensionPictures())
    AddBuiltInIcon(map, host, QLatin1String(entry.Extension), entry.Picture);
  return indexes;
}

}  // namespace trawlix
