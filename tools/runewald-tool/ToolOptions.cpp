// Shared helpers of the tool's commands are added here.
