// What follows a share on the social network's feed page.
#pragma once

// The feed share's result callback (posted: non-zero when the page opened).
// It first tries a silent login; a post then counts for the post achievements,
// completes the stored "facebookpost" event when there is one and sends
// cPostEvent, whose listeners pay their share rewards.
void onFeedPostResult(int posted);
