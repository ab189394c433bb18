// The tournament's news (see TournamentNews.h).
#include "tournament/TournamentNews.h"

#include "tournament/FinishTournamentDialog.h"
#include "tournament/NewTournamentDialog.h"
#include "tournament/TournamentManager.h"

namespace
{

void announce()
{
    // The finish dialog is shown before the new-tournament dialog.
    showFinishTournamentDialog();
    showNewTournamentDialog();
}

} // namespace

void showTournamentNews()
{
    // The handler is registered first so that later info answers announce news too; then the news
    // is shown once right away.
    cTournamentManager::setNewsHandler(&announce);
    announce();
}
