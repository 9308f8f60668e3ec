/*
 * Holds the texts of the statistics panel and of the prompt to resume a match, and looks them up
 * by key. StatsText supplies the current language and hands over to StatsTextIn, which finds the
 * row and lets TextIn choose the column. The rows stay private to these two functions and are not
 * copied into the localization manager's tables, so the texts can be read without a manager.
 */
#include "localization/StatsTexts.h"

#include "localization/TextRows.h"
#include "localization/Varnel.h"

namespace lumora {

namespace {

// key, Turkish, English, German, Spanish, French
constexpr TextRow kStatsRows[] = {
    {"stats.button", "İSTATİSTİK", "STATISTICS", "STATISTIK", "ESTADÍSTICAS", "STATISTIQUES"},
    {"stats.title", "İSTATİSTİKLER", "STATISTICS", "STATISTIK", "ESTADÍSTICAS", "STATISTIQUES"},
    {"stats.played", "Oynanan maç", "Matches played", "Gespielte Partien", "Partidas jugadas",
     "Parties jouées"},
    {"stats.won", "Kazanılan", "Won", "Gewonnen", "Ganadas", "Gagnées"},
    {"stats.lost", "Kaybedilen", "Lost", "Verloren", "Perdidas", "Perdues"},
    {"stats.winRate", "Kazanma oranı", "Win rate", "Gewinnquote", "Victorias", "Taux de victoire"},
    {"stats.hands", "Oynanan el", "Hands played", "Gespielte Runden", "Manos jugadas",
     "Manches jouées"},
    {"stats.finished", "Bitirilen el", "Hands finished", "Beendete Runden", "Manos terminadas",
     "Manches terminées"},
    {"stats.bestMatch", "En iyi maç", "Best match", "Beste Partie", "Mejor partida",
     "Meilleure partie"},
    {"stats.bestHand", "En iyi el", "Best hand", "Beste Runde", "Mejor mano", "Meilleure manche"},
    {"stats.series", "Seri ile açma", "Opened by series", "Mit Serien eröffnet",
     "Aperturas con series", "Ouvertures en séries"},
    {"stats.pairs", "Çift ile açma", "Opened by pairs", "Mit Paaren eröffnet",
     "Aperturas con parejas", "Ouvertures en paires"},
    {"stats.highest", "En yüksek açma", "Highest opening", "Höchste Eröffnung",
     "Apertura más alta", "Plus haute ouverture"},
    {"stats.penalties", "51 cezası", "51-point penalties", "51-Punkte-Strafen",
     "Penalizaciones de 51", "Pénalités de 51"},
    {"stats.jokers", "Geri alınan okey", "Jokers taken back", "Zurückgeholte Joker",
     "Comodines recuperados", "Jokers repris"},
    {"stats.streak", "Galibiyet serisi", "Winning streak", "Siegesserie", "Racha de victorias",
     "Série de victoires"},
    {"stats.longest", "En uzun seri", "Longest streak", "Längste Serie", "Racha más larga",
     "Plus longue série"},
    {"stats.chart", "Son 20 maçın toplamı", "Totals of the last 20 matches",
     "Summen der letzten 20 Partien", "Totales de las últimas 20 partidas",
     "Totaux des 20 dernières parties"},
    {"stats.none", "Henüz bitmiş maç yok", "No match finished yet", "Noch keine Partie beendet",
     "Aún no hay partidas terminadas", "Aucune partie terminée"},
    {"stats.reset", "SIFIRLA", "RESET STATISTICS", "ZURÜCKSETZEN", "BORRAR", "EFFACER"},
    {"stats.ask", "Tüm istatistikler silinsin mi?", "Reset all statistics?",
     "Alle Statistiken löschen?", "¿Borrar todas las estadísticas?",
     "Effacer toutes les statistiques ?"},
    {"stats.confirm", "EVET, SİL", "YES, RESET", "JA, LÖSCHEN", "SÍ, BORRAR", "OUI, EFFACER"},
    {"stats.cancel", "VAZGEÇ", "CANCEL", "ABBRECHEN", "CANCELAR", "ANNULER"},
    {"stats.close", "KAPAT", "CLOSE", "SCHLIESSEN", "CERRAR", "FERMER"},
    {"stats.deal", "Dağıtım", "Deal", "Austeilung", "Reparto", "Donne"},
    {"resume.ask", "Yarım kalan maça devam edilsin mi?", "Continue the match you left?",
     "Die unterbrochene Partie fortsetzen?", "¿Continuar la partida que dejaste?",
     "Reprendre la partie laissée en cours ?"},
    {"resume.continue", "DEVAM ET", "CONTINUE", "FORTSETZEN", "CONTINUAR", "REPRENDRE"},
    {"resume.new", "YENİ MAÇ", "NEW MATCH", "NEUE PARTIE", "NUEVA PARTIDA", "NOUVELLE PARTIE"},
};

}  // namespace

// Finds the row first, then the language. StatsTextIn("de", "stats.won") gives "Gewonnen"; with
// "it", which has no column, TextIn falls back to English and gives "Won". The text is returned as
// a string of its own, so each row needs all five texts filled in: a column left out would be a
// null pointer here.
std::string StatsTextIn(std::string_view code, std::string_view key) {
    // The array takes its size from its rows, so a new row is searched without a count to update.
    // With two rows of one key, the upper one would answer.
    for (const TextRow& row : kStatsRows)
        if (key == row.key) return TextIn(row, code);
    // A mistyped key such as "stats.wonn" comes back unchanged and so shows up on screen instead
    // of leaving a blank.
    return std::string(key);
}

// Reads the language at the moment of the call. The returned string does not follow a later change
// of language, so a caller must ask again to update what it shows.
std::string StatsText(std::string_view key) {
    return StatsTextIn(Varnel::Localization::Language, key);
}

}  // namespace lumora
